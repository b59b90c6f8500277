/*
 * Keeps settings as a list in order of first writing and converts it to and from line-based text.
 * ToText hands every value to AppendValue, which chooses the spelling by the type held; FromText
 * cuts the text into lines and lets a new LineReader take each one apart. The two directions have
 * to change together, since LineReader::Value must accept what AppendValue writes. Values enter
 * the list through Store, which keeps out invalid keys and a second entry for the same key.
 */
#include "skin/PropertyBag.hpp"

#include <optional>

namespace hv {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Folds ASCII letters only, so key matching does not depend on the locale.
char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool IsKeyChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Gives -1 for anything but a hex digit; callers use the sign to stop or to fail.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    const char16_t upper = FoldAscii(c);
    if (upper >= u'A' && upper <= u'F') return upper - u'A' + 10;
    return -1;
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
    for (char c : ascii) out.push_back(static_cast<char16_t>(c));
}

void AppendDecimal(std::u16string& out, std::int64_t value) {
    AppendAscii(out, std::to_string(value));
}

void AppendEscapeUnit(std::u16string& out, char16_t c) {
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHexDigits[(c >> shift) & 0xF]);
}

// Control characters and unpaired surrogates are written as escapes, so the
// text form survives a trip through a line-based editor or a UTF-8 file.
void AppendQuoted(std::u16string& out, std::u16string_view text) {
    out.push_back(u'"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The continue statements belong to the for loop, so a character with a short escape skips
        // the checks below.
        switch (c) {
            case u'\\': out += u"\\\\"; continue;
            case u'"': out += u"\\\""; continue;
            case u'\n': out += u"\\n"; continue;
            case u'\r': out += u"\\r"; continue;
            case u'\t': out += u"\\t"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendEscapeUnit(out, c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out.push_back(c);
            // The low half is taken here and i moves past it; otherwise the next round would see
            // it as unpaired and escape it.
            out.push_back(text[++i]);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendEscapeUnit(out, c);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(u'"');
}

// A type added to PropertyValue needs a branch here and in LineReader::Value. Without one, nothing
// is written after the equals sign and the line cannot be read back.
void AppendValue(std::u16string& out, const PropertyValue& value) {
    if (const auto* text = std::get_if<std::u16string>(&value)) {
        AppendQuoted(out, *text);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        out += *flag ? u"True" : u"False";
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        AppendDecimal(out, *number);
    } else if (const auto* colour = std::get_if<Colour>(&value)) {
        out += u"&H";
        bool started = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            const auto digit = (colour->value >> shift) & 0xFu;
            // Leading zeros are dropped, but the last digit is always written: 0x000000FF gives
            // &HFF and 0 gives &H0.
            started = started || digit != 0 || shift == 0;
            if (started) out.push_back(kHexDigits[digit]);
        }
    } else if (const auto* font = std::get_if<FontDescription>(&value)) {
        out += u"Font ";
        AppendQuoted(out, font->face);
        out.push_back(u' ');
        // Held in 64 bits because the smallest 32-bit value cannot be negated in 32.
        std::int64_t size = font->centipoints;
        if (size < 0) {
            // The sign is written separately, since the whole part of -50 is 0 and would lose it;
            // the result is -0.5.
            out.push_back(u'-');
            size = -size;
        }
        AppendDecimal(out, size / 100);
        const std::int64_t fraction = size % 100;
        if (fraction != 0) {
            out.push_back(u'.');
            // The tens digit is written even when it is 0, and a final 0 is left out: 805 gives
            // 8.05, 1150 gives 11.5.
            out.push_back(static_cast<char16_t>(u'0' + fraction / 10));
            if (fraction % 10 != 0) out.push_back(static_cast<char16_t>(u'0' + fraction % 10));
        }
        if (font->bold) out += u" Bold";
    }
}

// Reads one line of the text form; every routine leaves `pos` after what it took.
class LineReader {
public:
    // Keeps a view, so the text behind the line must outlive the reader and the names it returns.
    explicit LineReader(std::u16string_view line) : line_(line) {}

    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    }
    bool AtEnd() const { return pos_ >= line_.size(); }
    // Returns NUL at the end of the line, so callers can compare without checking the length
    // first.
    char16_t Peek() const { return AtEnd() ? u'\0' : line_[pos_]; }

    // Moves on only when the character matches, which lets callers probe for optional parts.
    bool Take(char16_t c) {
        if (AtEnd() || line_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // May return an empty view when no key character follows; callers have to allow for that.
    std::u16string_view Name() {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && IsKeyChar(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

    // Takes the closing quote too. A missing quote at either end, an unknown escape or one cut off
    // by the end of the line gives nullopt.
    std::optional<std::u16string> Quoted() {
        if (!Take(u'"')) return std::nullopt;
        std::u16string text;
        while (!AtEnd()) {
            const char16_t c = line_[pos_++];
            if (c == u'"') return text;
            if (c != u'\\') {
                text.push_back(c);
                continue;
            }
            if (AtEnd()) return std::nullopt;
            switch (line_[pos_++]) {
                case u'\\': text.push_back(u'\\'); break;
                case u'"': text.push_back(u'"'); break;
                case u'n': text.push_back(u'\n'); break;
                case u'r': text.push_back(u'\r'); break;
                case u't': text.push_back(u'\t'); break;
                case u'u': {
                    // pos_ is never beyond the size here, so the subtraction cannot wrap.
                    if (line_.size() - pos_ < 4) return std::nullopt;
                    unsigned unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexValue(line_[pos_++]);
                        if (digit < 0) return std::nullopt;
                        unit = unit * 16 + static_cast<unsigned>(digit);
                    }
                    // Surrogates are not checked for pairing, so an unpaired one that AppendQuoted
                    // wrote as an escape comes back unchanged.
                    text.push_back(static_cast<char16_t>(unit));
                    break;
                }
                default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Decimal digits with an optional minus, within [-limit, limit].
    std::optional<std::int64_t> Signed(std::int64_t limit) {
        const bool negative = Take(u'-');
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (!AtEnd() && line_[pos_] >= u'0' && line_[pos_] <= u'9') {
            value = value * 10 + (line_[pos_++] - u'0');
            ++digits;
            // Checked after every digit, so a long run of digits stops before the 64-bit value can
            // overflow. The limit applies to the magnitude, before the sign.
            if (value > limit) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        return negative ? -value : value;
    }

    std::optional<std::uint32_t> Hex() {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        while (!AtEnd() && HexValue(line_[pos_]) >= 0) {
            // Eight digits fill the 32 bits exactly; a ninth would push the first one out, so it
            // is refused.
            if (++digits > 8) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(HexValue(line_[pos_++]));
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

    // Points with at most two decimals, as hundredths of a point.
    std::optional<std::int32_t> Centipoints() {
        // The minus is taken here and not left to Signed, because in -0.5 the whole part is 0 and
        // could not carry the sign.
        const bool negative = Take(u'-');
        const auto whole = Signed(INT32_MAX / 100);
        // Signed accepts a minus of its own, so this turns away a doubled one as in --8.
        if (!whole || *whole < 0) return std::nullopt;
        std::int64_t value = *whole * 100;
        if (Take(u'.')) {
            std::int64_t scale = 10;
            std::size_t digits = 0;
            while (!AtEnd() && line_[pos_] >= u'0' && line_[pos_] <= u'9') {
                if (++digits > 2) return std::nullopt;
                // The first decimal counts tens and the second counts ones: 8.25 gives 800 + 20 +
                // 5 = 825, and 8.5 gives 850.
                value += (line_[pos_++] - u'0') * scale;
                scale /= 10;
            }
            // A point must be followed by a digit, so "8." is refused.
            if (digits == 0) return std::nullopt;
        }
        return static_cast<std::int32_t>(negative ? -value : value);
    }

    // The first character decides the type, and a bare word must be True, False or Font. Text left
    // after the value is not checked here; FromText does that.
    std::optional<PropertyValue> Value() {
        const char16_t first = Peek();
        if (first == u'"') {
            auto text = Quoted();
            if (!text) return std::nullopt;
            return PropertyValue(std::move(*text));
        }
        if (first == u'&') {
            ++pos_;
            if (FoldAscii(Peek()) != u'H') return std::nullopt;
            ++pos_;
            const auto colour = Hex();
            if (!colour) return std::nullopt;
            return PropertyValue(Colour{*colour});
        }
        if (first == u'-' || (first >= u'0' && first <= u'9')) {
            // The limit is one above INT32_MAX so that -2147483648 gets through. The next line
            // then refuses the same number without a minus.
            const auto number = Signed(std::int64_t{INT32_MAX} + 1);
            if (!number || *number > INT32_MAX) return std::nullopt;
            return PropertyValue(static_cast<std::int32_t>(*number));
        }
        const std::u16string_view word = Name();
        if (SamePropertyKey(word, u"True")) return PropertyValue(true);
        if (SamePropertyKey(word, u"False")) return PropertyValue(false);
        if (!SamePropertyKey(word, u"Font")) return std::nullopt;
        SkipBlanks();
        FontDescription font;
        auto face = Quoted();
        if (!face) return std::nullopt;
        font.face = std::move(*face);
        // A blank between face and size is required: Font "Tahoma"8 is refused.
        if (!IsBlank(Peek())) return std::nullopt;
        SkipBlanks();
        const auto size = Centipoints();
        if (!size) return std::nullopt;
        font.centipoints = *size;
        // Blanks after the size may also just end the line. Anything that follows them must be
        // Bold.
        if (IsBlank(Peek())) {
            SkipBlanks();
            if (!AtEnd()) {
                if (!SamePropertyKey(Name(), u"Bold")) return std::nullopt;
                font.bold = true;
            }
        }
        return PropertyValue(std::move(font));
    }

private:
    std::u16string_view line_;
    std::size_t pos_ = 0;
};

}  // namespace

bool IsPropertyKey(std::u16string_view key) {
    if (key.empty()) return false;
    for (char16_t c : key) {
        if (!IsKeyChar(c)) return false;
    }
    return true;
}

bool SamePropertyKey(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// The pointer refers into entries_, so it is good only until the bag is next changed.
const PropertyValue* PropertyBag::Find(std::u16string_view key) const {
    for (const auto& entry : entries_) {
        if (SamePropertyKey(entry.key, key)) return &entry.value;
    }
    return nullptr;
}

// An existing entry keeps its place and the spelling of its key; only the value is replaced.
void PropertyBag::Store(std::u16string_view key, PropertyValue value) {
    if (!IsPropertyKey(key)) return;
    for (auto& entry : entries_) {
        if (SamePropertyKey(entry.key, key)) {
            entry.value = std::move(value);
            return;
        }
    }
    entries_.push_back(PropertyEntry{std::u16string(key), std::move(value)});
}

// Does nothing when the key is absent. A key that is erased and written again goes to the end of
// the list.
void PropertyBag::Erase(std::u16string_view key) {
    std::erase_if(entries_, [key](const PropertyEntry& entry) { return SamePropertyKey(entry.key, key); });
}

std::u16string PropertyBag::ToText() const {
    std::u16string out;
    for (const auto& entry : entries_) {
        out += entry.key;
        out += u" = ";
        AppendValue(out, entry.value);
        // The last entry gets a line end too, and an empty bag gives an empty text.
        out += u"\r\n";
    }
    return out;
}

PropertyBagText PropertyBag::FromText(std::u16string_view text) {
    PropertyBagText result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view line = text.substr(start, end - start);
        // For a last line without a line feed this lands one past the size, which ends the loop.
        start = end + 1;
        // Counted before any line is skipped, so the numbers in badLines match those an editor
        // shows.
        ++lineNumber;
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);

        LineReader reader(line);
        reader.SkipBlanks();
        if (reader.AtEnd() || reader.Peek() == u'#') continue;
        const std::u16string_view key = reader.Name();
        reader.SkipBlanks();
        bool good = !key.empty() && reader.Take(u'=');
        std::optional<PropertyValue> value;
        if (good) {
            reader.SkipBlanks();
            value = reader.Value();
            reader.SkipBlanks();
            // Requiring the end of the line refuses leftovers such as the x in "Width = 12 x".
            good = value.has_value() && reader.AtEnd();
        }
        if (good) {
            // Goes straight to Store, as no defaults are known here to compare with. Name already
            // limited the key to valid characters, so it is not dropped.
            result.bag.Store(key, std::move(*value));
        } else {
            result.badLines.push_back(lineNumber);
        }
    }
    return result;
}

}  // namespace hv
