// libFuzzer target of the property bag's text form. Each input byte is one
// UTF-16 unit, except that 0xFF takes the next two bytes as a whole unit, so
// the fuzzer finds the ASCII syntax quickly and still reaches every unit.
// Whatever is read from it must write out as a text that reads back to the
// same bag with no bad line, and write out again unchanged.
#include "skin/PropertyBag.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text.push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        } else {
            text.push_back(static_cast<char16_t>(data[i]));
        }
    }
    const hv::PropertyBagText first = hv::PropertyBag::FromText(text);
    const std::u16string written = first.bag.ToText();
    const hv::PropertyBagText second = hv::PropertyBag::FromText(written);
    if (!second.badLines.empty() || !(second.bag == first.bag) || second.bag.ToText() != written) std::abort();
    return 0;
}
