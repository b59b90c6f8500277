#pragma once
// The property bag of our controls: the settings a form stores for each of
// its controls, handed to the control when it starts and collected again
// when the form is saved.
//
// Keys are names of ASCII letters, digits and underscores, matched without
// regard to case ("Style" finds "style"); a write under any other key is
// ignored. A value is one of five types. A read gives the caller's default
// when the key is absent or holds a value of another type. A write of a
// value equal to its default stores nothing and drops what the key held, so
// a saved form holds only what differs from the defaults.
//
// Text form (ToText writes it, FromText reads it), one entry a line, in the
// order the entries were first written:
//
//     Key = value
//
// where value is one of
//
//     "text"                  text; \\ \" \n \r \t and \uXXXX (four hex
//                             digits) are escapes, every other character
//                             stands for itself
//     True | False            Boolean, any case
//     -123                    32-bit integer, decimal
//     &H80000012              colour: 1 to 8 hex digits, any case
//     Font "Tahoma" 8.25      font: face as a text, size in points with at
//     Font "Tahoma" 11.25 Bold    most two decimals, then Bold if bold
//
// Blanks and tabs around the key, the '=' and the value are ignored, so are
// empty lines and lines whose first non-blank character is '#'. Lines end in
// LF or CR LF (ToText writes CR LF). A later line with the same key replaces
// the earlier value. A line that does not follow the form is skipped and its
// number reported, and every other line still counts.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace hv {

// A colour in the platform's encoding: red in the low byte, then green, then
// blue; with the top bit set the low bits name a system colour.
struct Colour {
    std::uint32_t value = 0;

    bool IsSystemColour() const { return (value & 0x80000000u) != 0; }
    bool operator==(const Colour&) const = default;
};

struct FontDescription {
    std::u16string face;
    std::int32_t centipoints = 0;  // hundredths of a point: 825 is 8.25 pt
    bool bold = false;

    double Points() const { return centipoints / 100.0; }
    bool operator==(const FontDescription&) const = default;
};

using PropertyValue = std::variant<std::u16string, bool, std::int32_t, Colour, FontDescription>;

template <class T>
concept PropertyType = std::same_as<T, std::u16string> || std::same_as<T, bool> ||
                       std::same_as<T, std::int32_t> || std::same_as<T, Colour> ||
                       std::same_as<T, FontDescription>;

struct PropertyEntry {
    std::u16string key;
    PropertyValue value;

    bool operator==(const PropertyEntry&) const = default;
};

struct PropertyBagText;

class PropertyBag {
public:
    template <PropertyType T>
    void Write(std::u16string_view key, const T& value, const std::type_identity_t<T>& defaultValue) {
        if (value == defaultValue) {
            Erase(key);
        } else {
            Store(key, PropertyValue(std::in_place_type<T>, value));
        }
    }

    void Write(std::u16string_view key, std::u16string_view value, std::u16string_view defaultValue) {
        Write(key, std::u16string(value), std::u16string(defaultValue));
    }

    template <PropertyType T>
    T Read(std::u16string_view key, const T& defaultValue) const {
        const PropertyValue* found = Find(key);
        if (found == nullptr) return defaultValue;
        const T* typed = std::get_if<T>(found);
        return typed != nullptr ? *typed : defaultValue;
    }

    std::u16string Read(std::u16string_view key, std::u16string_view defaultValue) const {
        return Read(key, std::u16string(defaultValue));
    }

    // The value under `key`, or nullptr.
    const PropertyValue* Find(std::u16string_view key) const;

    const std::vector<PropertyEntry>& Entries() const { return entries_; }

    std::u16string ToText() const;
    static PropertyBagText FromText(std::u16string_view text);

    bool operator==(const PropertyBag&) const = default;

private:
    void Store(std::u16string_view key, PropertyValue value);
    void Erase(std::u16string_view key);

    std::vector<PropertyEntry> entries_;
};

struct PropertyBagText {
    PropertyBag bag;
    std::vector<std::size_t> badLines;  // 1-based numbers of the skipped lines
};

// True for a name the bag takes as a key.
bool IsPropertyKey(std::u16string_view key);

// Keys compared as the bag compares them.
bool SamePropertyKey(std::u16string_view a, std::u16string_view b);

}  // namespace hv
