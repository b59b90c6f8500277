/*
 * Copies a 32-bit library and damages its "GB" table on the way. The whole file is read into
 * memory, ResourceTree finds the resource directory through the headers and the section table, and
 * the path type, name, language leads to the table's data entry. One field is then changed in the
 * buffer, which is written out under the new path. The tree hands out pointers into that buffer,
 * so the buffer must not be resized or destroyed while they are in use.
 */
#include "hanshift/DamagedHanshift_win.hpp"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace hv::testing {
namespace {

using Bytes = std::vector<char>;

Bytes ReadWhole(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(reinterpret_cast<const wchar_t*>(path.c_str())), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the library");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T>
T* At(Bytes& file, std::size_t offset) {
    // Checks that one T fits at the offset, so arrays are fetched element by element, each with
    // its own check.
    if (offset + sizeof(T) > file.size()) throw std::runtime_error("library file too short");
    return reinterpret_cast<T*>(file.data() + offset);
}

// The library's resource tree as it lies in the file.
class ResourceTree {
public:
    explicit ResourceTree(Bytes& file) : file_(file) {
        const auto* dos = At<IMAGE_DOS_HEADER>(file_, 0);
        const std::size_t ntAt = static_cast<std::size_t>(dos->e_lfanew);
        nt_ = At<IMAGE_NT_HEADERS32>(file_, ntAt);
        const DWORD rootRva = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
        // The section table follows the optional header, whose length is taken from the file
        // header rather than from the struct.
        const std::size_t sectionsAt = ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                       nt_->FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const auto* s = At<IMAGE_SECTION_HEADER>(file_, sectionsAt + i * sizeof(IMAGE_SECTION_HEADER));
            // Turns the directory's address in the image into a file offset: address 0x5010 in a
            // section mapped at 0x5000 and stored at 0x3000 gives 0x3010.
            if (rootRva >= s->VirtualAddress && rootRva < s->VirtualAddress + s->Misc.VirtualSize)
                root_ = s->PointerToRawData + (rootRva - s->VirtualAddress);
        }
        // Zero can stand for "not found" because offset 0 of the file holds the DOS header.
        if (root_ == 0) throw std::runtime_error("library has no resources");
    }

    DWORD ImageSize() const { return nt_->OptionalHeader.SizeOfImage; }

    // The entry named `name` of the directory at `dir` (an offset in the tree).
    IMAGE_RESOURCE_DIRECTORY_ENTRY* Named(std::size_t dir, const std::u16string& name) {
        const auto* d = At<IMAGE_RESOURCE_DIRECTORY>(file_, root_ + dir);
        // Named entries precede those with numeric ids, so the search can stop after them.
        for (std::size_t i = 0; i < d->NumberOfNamedEntries; ++i) {
            auto* e = At<IMAGE_RESOURCE_DIRECTORY_ENTRY>(
                file_, root_ + dir + sizeof(IMAGE_RESOURCE_DIRECTORY) + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY));
            if (NameOf(*e) == name) return e;
        }
        throw std::runtime_error("no such resource");
    }

    // The top bit marks an entry that leads to a subdirectory; the other 31 bits are the offset
    // from the tree's root.
    static std::size_t Below(const IMAGE_RESOURCE_DIRECTORY_ENTRY& e) { return e.OffsetToData & 0x7FFFFFFF; }

    // The first entry of the directory at `dir`.
    IMAGE_RESOURCE_DIRECTORY_ENTRY* First(std::size_t dir) {
        return At<IMAGE_RESOURCE_DIRECTORY_ENTRY>(file_, root_ + dir + sizeof(IMAGE_RESOURCE_DIRECTORY));
    }

    IMAGE_RESOURCE_DATA_ENTRY* Data(const IMAGE_RESOURCE_DIRECTORY_ENTRY& e) {
        // An entry that leads to data has the top bit clear, so its offset needs no mask.
        return At<IMAGE_RESOURCE_DATA_ENTRY>(file_, root_ + e.OffsetToData);
    }

    // The characters of an entry's name, where they lie in the file.
    char16_t* NameChars(const IMAGE_RESOURCE_DIRECTORY_ENTRY& e) {
        // A name is stored as a 16-bit length followed by its characters, hence the 2 bytes
        // skipped.
        return reinterpret_cast<char16_t*>(At<WORD>(file_, root_ + (e.Name & 0x7FFFFFFF) + 2));
    }

private:
    std::u16string NameOf(const IMAGE_RESOURCE_DIRECTORY_ENTRY& e) {
        // With the top bit clear the entry has a numeric id and no string to read.
        if ((e.Name & 0x80000000) == 0) return {};
        const WORD length = *At<WORD>(file_, root_ + (e.Name & 0x7FFFFFFF));
        At<char>(file_, root_ + (e.Name & 0x7FFFFFFF) + 2 * length);
        return {NameChars(e), length};
    }

    Bytes& file_;
    IMAGE_NT_HEADERS32* nt_ = nullptr;
    std::size_t root_ = 0;
};

}  // namespace

void WriteDamagedCopy(const std::u16string& from, const std::u16string& to, TableDamage damage) {
    Bytes file = ReadWhole(from);
    ResourceTree tree(file);
    auto* type = tree.Named(0, u"HANTABLE");
    auto* gb = tree.Named(ResourceTree::Below(*type), u"GB");
    auto* data = tree.Data(*tree.First(ResourceTree::Below(*gb)));
    switch (damage) {
        // Changes one character in place, "GB" to "GX", so the stored length still fits.
        case TableDamage::Renamed: tree.NameChars(*gb)[1] = u'X'; break;  // still after "BIG5"
        case TableDamage::Shortened: data->Size -= 1; break;
        case TableDamage::AddressPastImage: data->OffsetToData = tree.ImageSize() + 0x10000000; break;
        // The data's address counts from the image base, so half of the table lies before the
        // image's end and half beyond: 17672 bytes would start 8836 before it.
        case TableDamage::SizePastImage: data->OffsetToData = tree.ImageSize() - data->Size / 2; break;
    }
    std::ofstream out(std::filesystem::path(reinterpret_cast<const wchar_t*>(to.c_str())), std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) throw std::runtime_error("cannot write the damaged copy");
}

}  // namespace hv::testing
