/*
 * Packs the text of all paths into one string, with one table of folder spans and one of files
 * pointing into it. Every append ends in Add, which writes the folder if it differs from the last
 * one, then the name. No name length is stored: NameEnd derives it from what was appended next, so
 * text may only be added at the end.
 */
#include "runtime/FileList.hpp"

#include <limits>
#include <new>

namespace hv {

FileList::FileList(std::initializer_list<std::u16string_view> paths) {
    for (const auto path : paths) push_back(path);
}

FileList::FileList(const std::vector<std::u16string>& paths) {
    for (const auto& path : paths) push_back(path);
}

void FileList::push_back(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    // For "C:\t\a" the last backslash is at 4, so the split is 5: folder "C:\t\", name "a".
    // Without a backslash the folder is empty.
    const std::size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    Add(path.substr(0, split), path.substr(split));
}

void FileList::Add(std::u16string_view folder, std::u16string_view name) {
    // Positions are 32-bit: a list past 4 Gi characters could not be held by
    // a 32-bit process in any form.
    if (chars_.size() + folder.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // Only the latest folder is compared; one met again after another is stored again.
    const auto sameFolder = [&] {
        if (folders_.empty()) return false;
        const Span last = folders_.back();
        return std::u16string_view(chars_).substr(last.at, last.length) == folder;
    };
    if (!sameFolder()) {
        folders_.push_back({static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(folder.size())});
        chars_.append(folder);
    }
    files_.push_back({static_cast<std::uint32_t>(folders_.size() - 1), static_cast<std::uint32_t>(chars_.size())});
    chars_.append(name);
}

std::size_t FileList::NameEnd(std::size_t i) const {
    if (i + 1 == files_.size()) return chars_.size();
    const File& next = files_[i + 1];
    // A file of another folder follows that folder's text.
    return next.folder != files_[i].folder ? folders_[next.folder].at : next.nameAt;
}

std::u16string FileList::operator[](std::size_t i) const {
    const File& file = files_[i];
    const Span folder = folders_[file.folder];
    std::u16string path;
    path.reserve(folder.length + (NameEnd(i) - file.nameAt));
    path.append(chars_, folder.at, folder.length);
    path.append(chars_, file.nameAt, NameEnd(i) - file.nameAt);
    return path;
}

std::vector<std::u16string> FileList::Paths() const {
    std::vector<std::u16string> paths;
    paths.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) paths.push_back((*this)[i]);
    return paths;
}

void FileList::clear() {
    chars_ = {};
    folders_ = {};
    files_ = {};
}

}  // namespace hv
