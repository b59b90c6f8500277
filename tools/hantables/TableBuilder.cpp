/*
 * Fills the two conversion tables and measures how well they undo each other. BuildTables decodes
 * the pair of each cell to a code point, expands it into a ranked list of forms in the other
 * script and stores the first one the target set encodes. The tables are filled independently, so
 * going through both need not lead back to the start; Statistics counts how often it does, using
 * the character sets to skip unassigned codes and to name characters.
 */
#include "tools/hantables/TableBuilder.hpp"

#include <algorithm>
#include <cstdio>

namespace hv::hantables {

namespace {

// A repeated character keeps its earlier, better place, so the order of the calls is the order of
// preference.
void AddForm(std::vector<char32_t>& forms, char32_t c) {
    if (std::find(forms.begin(), forms.end(), c) == forms.end()) forms.push_back(c);
}

const std::vector<char32_t>* Candidates(const CharDict& dict, char32_t c) {
    const auto it = dict.find(c);
    return it == dict.end() ? nullptr : &it->second;
}

template <class Target>
std::optional<Pair> FirstEncodable(Target& target, const std::vector<char32_t>& forms) {
    for (const char32_t c : forms) {
        if (auto p = target.Encode(c)) return p;
    }
    return std::nullopt;
}

// A cell takes two bytes, so index 3 covers bytes 6 and 7. The index must be a real cell: the -1
// that GbIndex and Big5Index return for a foreign pair would turn into a huge offset here and in
// CellAt.
void PutCell(std::vector<std::uint8_t>& table, int index, Pair cell) {
    table[static_cast<std::size_t>(index) * 2] = cell[0];
    table[static_cast<std::size_t>(index) * 2 + 1] = cell[1];
}

Pair CellAt(const std::vector<std::uint8_t>& table, int index) {
    return {table[static_cast<std::size_t>(index) * 2], table[static_cast<std::size_t>(index) * 2 + 1]};
}

// The lead byte tells the length and each following byte carries six bits: 0x4E2D becomes E4 B8
// AD.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string Hex(Pair p) {
    // The text needs five characters and the closing null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X %02X", p[0], p[1]);
    return buf;
}

template <class Set>
std::string Named(Set& set, Pair p) {
    const auto c = set.Decode(p);
    return Hex(p) + " " + (c ? Utf8(*c) : std::string("?"));
}

// Compares by value, so a cell whose real counterpart is the ideographic space is counted too.
std::size_t CountFiller(const std::vector<std::uint8_t>& table, Pair filler) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < table.size(); i += 2) {
        if (table[i] == filler[0] && table[i + 1] == filler[1]) ++n;
    }
    return n;
}

}  // namespace

std::vector<char32_t> TraditionalForms(const ScriptDicts& d, char32_t simplified) {
    // As OpenCC's s2tw: TWVariants applies to STCharacters' output, which is
    // the character itself when STCharacters has no entry for it.
    const std::vector<char32_t> unchanged{simplified};
    const auto* traditional = Candidates(d.stCharacters, simplified);
    std::vector<char32_t> forms;
    // With candidates A and B, where only A has a Taiwan variant A2, the list becomes A2, A, B and
    // then the simplified character. FirstCandidate returns B itself, and AddForm drops the
    // repeat.
    for (const char32_t t : traditional ? *traditional : unchanged) {
        AddForm(forms, FirstCandidate(d.twVariants, t));
        AddForm(forms, t);
    }
    AddForm(forms, simplified);
    return forms;
}

std::vector<char32_t> SimplifiedForms(const ScriptDicts& d, char32_t traditional) {
    std::vector<char32_t> forms;
    // Only the untangled form is looked up in tsCharacters; the character as given serves as the
    // last fallback.
    const char32_t untangled = FirstCandidate(d.twVariantsRev, traditional);
    if (const auto* simplified = Candidates(d.tsCharacters, untangled)) {
        for (const char32_t s : *simplified) AddForm(forms, s);
    }
    AddForm(forms, untangled);
    AddForm(forms, traditional);
    return forms;
}

Tables BuildTables(Gb2312& gb, Big5& big5, const ScriptDicts& dicts) {
    Tables t{std::vector<std::uint8_t>(kGbBytes), std::vector<std::uint8_t>(kBig5Bytes)};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kGbColumns; ++column) {
            // The pair is made from the row and column, so its index is a real cell and PutCell
            // needs no check.
            const Pair p{LeadOfRow(row), GbTrailOfColumn(column)};
            std::optional<Pair> cell;
            if (const auto c = gb.Decode(p)) cell = FirstEncodable(big5, TraditionalForms(dicts, *c));
            PutCell(t.gb, GbIndex(p), cell.value_or(kGbFiller));
        }
        for (int column = 0; column < kBig5Columns; ++column) {
            const Pair p{LeadOfRow(row), Big5TrailOfColumn(column)};
            // Stays empty when the pair decodes to nothing or when no form can be encoded; both
            // end as the filler.
            std::optional<Pair> cell;
            if (const auto c = big5.Decode(p)) cell = FirstEncodable(gb, SimplifiedForms(dicts, *c));
            PutCell(t.big5, Big5Index(p), cell.value_or(kBig5Filler));
        }
    }
    return t;
}

std::string Statistics(const Tables& t, Gb2312& gb, Big5& big5) {
    int same = 0;
    int other = 0;
    int filler = 0;
    std::string otherLines;
    std::string fillerChars;
    // The last lead is below 0xFF, so the byte counter can pass it without wrapping and the loop
    // ends.
    for (std::uint8_t lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int column = 0; column < kGbColumns; ++column) {
            const Pair p{lead, GbTrailOfColumn(column)};
            const auto c = gb.Decode(p);
            if (!c) continue;  // the five unassigned codes at the end of row D7
            const Pair cell = CellAt(t.gb, GbIndex(p));
            // This test must come before the way back: the filler is itself a valid Big5 pair and
            // would otherwise be counted as another character.
            if (cell == kGbFiller) {
                ++filler;
                fillerChars += Utf8(*c);
                continue;
            }
            const Pair back = CellAt(t.big5, Big5Index(cell));
            if (back == p) {
                ++same;
                continue;
            }
            // A filler found in the BIG5 table on the way back also lands here, as it differs from
            // p.
            ++other;
            otherLines += "  GB " + Named(gb, p) + " -> Big5 " + Named(big5, cell) + " -> GB " + Named(gb, back) + "\n";
        }
    }
    std::string s;
    s += "filler cells: GB table " + std::to_string(CountFiller(t.gb, kGbFiller)) + " (original tables: 1732), BIG5 table " +
         std::to_string(CountFiller(t.big5, kBig5Filler)) + " (original tables: 7039)\n";
    s += "GB2312 ideographs (leads B0-F7) through GB then BIG5: back to themselves " + std::to_string(same) +
         " (original tables: 6469), back as another character " + std::to_string(other) +
         " (original tables: 32), GB table filler " + std::to_string(filler) + " (original tables: 262)\n";
    s += "back as another character:\n" + otherLines;
    s += "GB table filler (no Big5 code for any form):\n  " + fillerChars + "\n";
    return s;
}

}  // namespace hv::hantables
