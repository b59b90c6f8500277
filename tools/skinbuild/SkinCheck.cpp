/*
 * Gathers a skin's problems in one pass instead of stopping at the first, so a single run can
 * report several. Pictures and numbers are read first, and what proves readable is kept in two
 * maps, sizes and numbers. The later comparisons look only at those maps, so they must come after
 * both loops, and they skip names that were not recorded.
 */
#include "tools/skinbuild/SkinCheck.hpp"

#include <map>
#include <optional>

#include "skin/SkinBagKeys.hpp"

namespace hv::skinbuild {
namespace {

// Cuts each UTF-16 unit to one char, which preserves the text only for ASCII names.
std::string Narrow(std::u16string_view s) { return {s.begin(), s.end()}; }

struct Size {
    std::int32_t width, height;
};

}  // namespace

std::vector<std::string> SkinProblems(const SkinBag& bag) {
    std::vector<std::string> problems;
    // Keys are views compared by content, so the literals used below find entries stored from the
    // key table.
    std::map<std::u16string_view, Size> sizes;
    for (std::u16string_view key : kSkinPictureKeys) {
        if (const auto p = bag.ReadPicture(key)) {
            sizes[key] = {p->width, p->height};
        } else {
            problems.push_back("picture " + Narrow(key) + " is missing or cannot be read");
        }
    }
    std::map<std::u16string_view, std::int64_t> numbers;
    for (const SkinNumberKey& k : kSkinNumberKeys) {
        // The typed read applies the entry's declared width; only a value that passes is stored,
        // widened to 64 bits.
        const bool fits = k.width == SkinNumberWidth::Int16 ? bag.ReadInt16(k.key).has_value()
                                                            : bag.ReadColor(k.key).has_value();
        if (fits) {
            numbers[k.key] = *bag.ReadNumber(k.key);
        } else {
            problems.push_back("number " + Narrow(k.key) + " is missing or does not fit " +
                               (k.width == SkinNumberWidth::Int16 ? "16 bits signed" : "a 32-bit colour"));
        }
    }

    // The first name is the reference and the second gets the blame: CLOSE at 20 x 18 and CLOSE2
    // at 20 x 17 give "CLOSE2 is 20 x 17 but must match CLOSE, 20 x 18".
    const auto same = [&](std::u16string_view a, std::u16string_view b, bool width, bool height) {
        if (!sizes.count(a) || !sizes.count(b)) return;
        const Size sa = sizes[a], sb = sizes[b];
        if ((width && sa.width != sb.width) || (height && sa.height != sb.height))
            problems.push_back(Narrow(b) + " is " + std::to_string(sb.width) + " x " + std::to_string(sb.height) +
                               " but must match " + Narrow(a) + ", " + std::to_string(sa.width) + " x " +
                               std::to_string(sa.height));
    };
    // The bar places a button by the size of whichever look is loaded.
    const std::pair<std::u16string_view, std::u16string_view> variants[] = {
        {u"CLOSE", u"CLOSE2"}, {u"CLOSE", u"CLOSE3"}, {u"MAX", u"MAX2"},     {u"MAX", u"MAX3"},
        {u"MAX", u"RES1"},     {u"MAX", u"RES2"},     {u"MAX", u"RES3"},     {u"MIN", u"MIN2"},
        {u"MIN", u"MIN3"},     {u"ONTOP1", u"ONTOP3"},
    };
    for (const auto& [normal, variant] : variants) same(normal, variant, true, true);
    // Pieces that tile or end one strip share its thickness.
    same(u"TOPLEFT", u"TOPMID", false, true);
    same(u"TOPLEFT", u"TOPRIGHT", false, true);
    // These strips run vertically, so thickness is the width here and heights may differ.
    same(u"LEFTTOP", u"LEFTMID", true, false);
    same(u"RIGHTTOP", u"RIGHTMID", true, false);
    same(u"BOTTOM", u"LEFTBOT", false, true);
    same(u"BOTTOM", u"RIGHTBOT", false, true);

    // TOPLEFT stands for the bar's height. With FROMTOP 5 and a bar 24 high, a button 19 high just
    // fits and one 20 high is reported. A negative FROMTOP is reported once for each button with a
    // known size.
    if (sizes.count(u"TOPLEFT") && numbers.count(u"FROMTOP")) {
        const std::int64_t top = numbers[u"FROMTOP"];
        for (std::u16string_view button : {u"CLOSE", u"MAX", u"MIN", u"ONTOP1"}) {
            if (sizes.count(button) && (top < 0 || top + sizes[button].height > sizes[u"TOPLEFT"].height))
                problems.push_back(Narrow(button) + " at FROMTOP does not fit the bar's height");
        }
    }
    return problems;
}

}  // namespace hv::skinbuild
