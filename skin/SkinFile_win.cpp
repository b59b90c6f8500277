/*
 * Loads a skin file into a bag and turns the bag's pictures into GDI bitmaps. LoadSkinBag reads
 * the file into memory and passes the bytes to ParseSkinFile, so no file handle outlives the call.
 * ReadSkinBitmap looks up a picture and CreateSkinBitmap copies its pixels into a new DIB section,
 * which LoadSkinPicture hands to a holder.
 */
#include "skin/SkinFile_win.hpp"

#include <cstring>
#include <vector>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

bool ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes) {
    // Sharing everything lets the skin be replaced while windows use it; the
    // content is checked whole before anything is taken from it.
    ScopedFile file(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // A pipe or a device could keep a read waiting for ever.
    if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER size{};
    // The size is fixed here: bytes added later are not read. The limit also keeps every read
    // length below within a DWORD.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > kMaxSkinFileBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const auto want = static_cast<DWORD>(bytes.size() - done);
        // ReadFile may return fewer bytes than asked, hence the loop. Zero bytes before the end
        // means the file has shrunk, and the read fails. An empty file skips the loop and succeeds
        // with no bytes.
        if (!::ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

}  // namespace

SkinBag LoadSkinBag(const std::u16string& path) noexcept {
    try {
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(path, bytes)) return {};
        return ParseSkinFile(bytes);
    } catch (...) {
        // The function is noexcept, so an exception such as a failed allocation must end here or
        // it would terminate the program.
        NoteCaughtException(u"LoadSkinBag", path);
        return {};
    }
}

HBITMAP CreateSkinBitmap(const SkinPicture& picture) noexcept {
    const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    // The pixel count must match exactly, or the copy below could run past either buffer: a 2 x 3
    // picture needs 24 bytes.
    if (picture.width < 1 || picture.height < 1 || picture.pixels.size() != size) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // rows from the top, as the picture holds them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return nullptr;
    // Rows of 32-bit pixels need no padding, so one copy covers the whole picture.
    std::memcpy(bits, picture.pixels.data(), size);
    return bitmap.Release();
}

HBITMAP ReadSkinBitmap(const SkinBag& bag, std::u16string_view key) noexcept {
    try {
        const auto picture = bag.ReadPicture(key);
        return picture ? CreateSkinBitmap(*picture) : nullptr;
    } catch (...) {
        NoteCaughtException(u"ReadSkinBitmap");
        return nullptr;
    }
}

bool LoadSkinPicture(Skin_clsBitmap& holder, const SkinBag& bag, std::u16string_view key) {
    // The new bitmap is complete before the holder is touched; on nullptr LoadResource is not
    // called.
    HBITMAP bitmap = ReadSkinBitmap(bag, key);
    return bitmap && holder.LoadResource(bitmap);
}

}  // namespace hv
