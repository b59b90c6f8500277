// libFuzzer target of the readers of expected values that come from outside:
// the clipboard's text and the lists beside a file. Every value found must
// be hex digits of its digest's length, one per digest; an unusable text
// gives no value; a list's values name the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "digest/checksums/SiblingLists.hpp"
#include "digest/ClipboardCheck.hpp"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckValues(const std::vector<hv::ExpectedValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const hv::ExpectedValue& v = values[i];
        Check(hv::DigestKindOfLength(v.digits.size()) == v.kind);
        for (char16_t c : v.digits) Check((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
        for (std::size_t j = 0; j < i; ++j) Check(values[j].kind != v.kind);
    }
}

bool SameAscii(std::u16string_view a, std::u16string_view b) { return a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The clipboard: the bytes taken as UTF-16 code units.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const hv::ExpectedValues clipboard = hv::ParseExpectedValues(text);
    CheckValues(clipboard.values);
    Check(!clipboard.unusable || clipboard.values.empty());

    // A list beside "a.iso": the bytes as the list's content.
    const std::span<const std::uint8_t> bytes(data, size);
    for (const std::u16string_view name : {u"a.iso.sha256", u"SHA256SUMS", u"a.iso.sfv"}) {
        const hv::SiblingKind kind = hv::SiblingListKind(name, u"a.iso", SameAscii);
        const std::vector<hv::ExpectedValue> values = hv::ValuesInSiblingList(bytes, name, u"a.iso", kind, SameAscii);
        CheckValues(values);
        for (const hv::ExpectedValue& v : values) Check(v.source == name);
    }
    return 0;
}
