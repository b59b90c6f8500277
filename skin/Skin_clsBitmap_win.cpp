#include "skin/Skin_clsBitmap.hpp"

#include <utility>
#include <vector>

#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"
#include "skin/SkinScale.hpp"

namespace hv {
namespace {

// LoadImageW refuses names longer than MAX_PATH, in the extended-length form
// too; the short names of the folders usually bring such a path under it.
std::u16string LoadablePath(const std::u16string& path) {
    const std::u16string extended = ExtendedLengthPathIfLong(path);
    if (extended == path) return path;
    std::vector<wchar_t> shortPath(extended.size() + 1);
    const DWORD n = ::GetShortPathNameW(W(extended), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (n == 0 || n >= shortPath.size()) return extended;
    return U16(shortPath.data(), n);
}

}  // namespace

bool Skin_clsBitmap::LoadFile(const std::u16string& path) {
    return Adopt(static_cast<HBITMAP>(
        ::LoadImageW(nullptr, W(LoadablePath(path)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
}

bool Skin_clsBitmap::LoadResource(HBITMAP bitmap) { return Adopt(bitmap); }

void Skin_clsBitmap::Paint(HDC target, std::int32_t x, std::int32_t y) const {
    if (!hdc()) return;
    ::BitBlt(target, x, y, width_, height_, hdc(), 0, 0, SRCCOPY);
}

void Skin_clsBitmap::PaintScaled(HDC target, std::int32_t x, std::int32_t y, int dpi) const {
    if (dpi <= 0 || dpi == kSkinDpi) return Paint(target, x, y);
    if (!hdc()) return;
    const int mode = ::SetStretchBltMode(target, HALFTONE);
    POINT origin{};
    ::SetBrushOrgEx(target, 0, 0, &origin);  // as HALFTONE asks
    ::StretchBlt(target, x, y, ToScreen(width_, dpi), ToScreen(height_, dpi), hdc(), 0, 0, width_, height_, SRCCOPY);
    ::SetBrushOrgEx(target, origin.x, origin.y, nullptr);
    if (mode) ::SetStretchBltMode(target, mode);
}

// Any step that fails leaves the holder empty with the bitmap freed, so a
// holder never owns a bitmap that is not selected into its surface. Selecting
// fails for a bitmap already selected into another surface.
bool Skin_clsBitmap::Adopt(HBITMAP bitmap) {
    surface_.reset();
    if (!bitmap) return false;
    auto surface = std::make_unique<MemoryDc>(nullptr, bitmap);
    if (!surface->Get()) return false;
    BITMAP description{};
    if (::GetObjectW(bitmap, sizeof description, &description) != sizeof description) return false;
    width_ = description.bmWidth;
    height_ = description.bmHeight;
    surface_ = std::move(surface);
    return true;
}

}  // namespace hv
