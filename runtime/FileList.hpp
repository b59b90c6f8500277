#pragma once
// FileList: an ordered list of full file paths, held compactly. A tree lists
// its files folder by folder, so each folder's text is kept once and each file
// costs its name and 8 bytes: a list of 100,000 files takes a few MiB where
// one string per path takes about six times as much. Reading is safe from
// several threads while nothing is added.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class FileList {
public:
    FileList() = default;
    FileList(std::initializer_list<std::u16string_view> paths);
    explicit FileList(const std::vector<std::u16string>& paths);

    // Appends `path`; its folder is the text up to and including the last "\".
    void push_back(std::u16string_view path);
    // Appends `folder` + `name`, `folder` ending in "\" (or empty).
    void Add(std::u16string_view folder, std::u16string_view name);

    std::size_t size() const { return files_.size(); }
    bool empty() const { return files_.empty(); }
    // The full path of file `i`.
    std::u16string operator[](std::size_t i) const;
    // Every path, in order.
    std::vector<std::u16string> Paths() const;
    // Empties the list and gives its memory back.
    void clear();

private:
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    struct File {
        std::uint32_t folder = 0;  // index into folders_
        std::uint32_t nameAt = 0;  // into chars_; the name runs to whatever was added next
    };

    std::size_t NameEnd(std::size_t i) const;

    std::u16string chars_;  // each folder's text before its first file's name, then the names
    std::vector<Span> folders_;
    std::vector<File> files_;
};

}  // namespace hv
