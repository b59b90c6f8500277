/*
 * Tells which neighbours of a file are checksum lists that may speak of it, and takes the digests
 * given for that file out of such a list's bytes. The kind found by SiblingListKind is handed to
 * ValuesInSiblingList, where it decides whether text without a single entry may still be read as
 * one bare value. The file's name is compared through the caller's predicate, and nothing is kept
 * between calls.
 */
#include "digest/checksums/SiblingLists.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "digest/checksums/ChecksumList.hpp"
#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumNames.hpp"

namespace hv {
namespace {

// The endings a download's own list is named with, after the file's name.
constexpr std::array<std::u16string_view, 14> kOwnListEndings = {
    u".sha256", u".sha512", u".sha384", u".sha1", u".md5", u".sfv", u".crc32", u".sha256sum",
    u".sha512sum", u".sha384sum", u".sha1sum", u".md5sum", u".sha256.txt", u".md5.txt"};

// The size test comes first because the subtraction after it would wrap for a text shorter than
// the ending. Folding A to Z is enough, as the endings are plain ASCII.
bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view ending) {
    if (text.size() < ending.size()) return false;
    const std::u16string_view tail = text.substr(text.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char16_t a, char16_t b) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

// The digest a list's line names, as the report names digests.
std::optional<DigestKind> KindOf(ChecksumAlgorithm algorithm) {
    // Matched by the number of hex digits, so the 32 digits of MD5 give the digest of that length.
    return DigestKindOfLength(HexDigitCount(algorithm));
}

// "./X", "sub/../X": the name as written, made relative to the list's folder.
std::optional<std::u16string> RelativeName(std::u16string_view name) {
    if (ClassifyEntryName(name) != EntryNameForm::Relative) return std::nullopt;
    // Resolved against a folder of our own, then taken off again.
    constexpr std::u16string_view kFolder = u"C:\\f";
    const std::optional<std::u16string> full = ResolveEntryName(kFolder, name);
    // A name that climbs out, as "../X" does, no longer starts with the five characters of
    // "C:\f\", and one that ends at the folder itself has nothing after them. Both give no name.
    if (!full || full->size() <= kFolder.size() + 1 || full->compare(0, kFolder.size() + 1, u"C:\\f\\") != 0)
        return std::nullopt;
    return full->substr(kFolder.size() + 1);
}

// A file holding just the value: one run of hex digits, blanks around it.
std::optional<ExpectedValue> BareValue(std::u16string_view line, std::optional<ChecksumAlgorithm> implied) {
    // U+FEFF counts as a blank so that a byte order mark before the value does not spoil it.
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\uFEFF'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    const ExpectedValues values = ParseExpectedValues(line);
    // The whole trimmed line must be hex digits: a label or a space inside it refuses the value,
    // whatever the parser made of it.
    if (values.values.size() != 1 || line.find_first_not_of(u"0123456789abcdefABCDEF") != std::u16string_view::npos)
        return std::nullopt;
    const ExpectedValue& value = values.values.front();
    // The list's name must agree with the value's length: 32 digits in "a.iso.sha256" are refused.
    // Without an implied algorithm the length alone decides.
    if (implied && KindOf(*implied) != value.kind) return std::nullopt;
    return value;
}

}  // namespace

// The file's own endings are tried before the general list names, since "X.sha256" would pass as a
// published list too and would then lose the right to hold just a value.
SiblingKind SiblingListKind(std::u16string_view listName, std::u16string_view fileName, const SameFileName& same) {
    if (same(listName, fileName)) return SiblingKind::None;
    for (std::u16string_view ending : kOwnListEndings) {
        if (listName.size() > ending.size() && EndsWithIgnoringAsciiCase(listName, ending) &&
            same(listName.substr(0, listName.size() - ending.size()), fileName))
            return SiblingKind::OwnList;
    }
    return IsChecksumListName(listName) ? SiblingKind::PublishedList : SiblingKind::None;
}

std::vector<ExpectedValue> ValuesInSiblingList(std::span<const std::uint8_t> bytes, std::u16string_view listName,
                                               std::u16string_view fileName, SiblingKind kind,
                                               const SameFileName& same, AnsiDecoder ansi) {
    std::vector<ExpectedValue> values;
    if (kind == SiblingKind::None) return values;
    const std::optional<ChecksumAlgorithm> implied = ChecksumListAlgorithm(listName);
    const auto add = [&](ExpectedValue value) {
        // The first value of a digest wins; a later one is dropped even when it differs.
        const bool had = std::any_of(values.begin(), values.end(), [&](const ExpectedValue& v) { return v.kind == value.kind; });
        if (had) return;
        value.source = std::u16string(listName);
        values.push_back(std::move(value));
    };
    ChecksumListReader reader(implied, ansi);
    reader.Feed(bytes);
    reader.Finish();
    std::size_t entries = 0;
    while (const std::optional<ChecksumEntry> entry = reader.Next()) {
        // Counts entries for other files as well, so a list that names only those is not read
        // again as a bare value below.
        ++entries;
        const std::optional<DigestKind> digest = KindOf(entry->algorithm);
        const std::optional<std::u16string> name = RelativeName(entry->name);
        if (digest && name && same(*name, fileName)) add(ExpectedValue{*digest, entry->hex, {}});
    }
    // A list of the file's own that holds just its value: no line names a file.
    if (kind == SiblingKind::OwnList && entries == 0) {
        ListTextReader text(ansi);
        std::vector<std::u16string> lines;
        const ListLineSink keep = [&](const ListTextLine& line) { lines.emplace_back(line.text); };
        text.Feed(bytes, keep);
        text.Finish(keep);
        // Blank lines go first, so that empty lines around the value do not break the rule of
        // exactly one line. Two lines with text give nothing, since neither could be preferred.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::u16string& l) { return l.find_first_not_of(u" \t\r\uFEFF") == std::u16string::npos; }),
                    lines.end());
        if (lines.size() == 1)
            if (std::optional<ExpectedValue> value = BareValue(lines.front(), implied)) add(std::move(*value));
    }
    return values;
}

}  // namespace hv
