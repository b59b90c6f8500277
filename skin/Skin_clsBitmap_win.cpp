#include "skin/Skin_clsBitmap.hpp"

#include <utility>
#include <vector>

#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// LoadImageW refuses names longer than MAX_PATH, in the extended-length form
// too; the short names of the folders usually bring such a path under it.
std::u16string LoadablePath(const std::u16string& path) {
    const std::u16string extended = ExtendedLengthPath(path);
    if (extended == path) return path;
    std::vector<wchar_t> shortPath(extended.size() + 1);
    const DWORD n = ::GetShortPathNameW(W(extended), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (n == 0 || n >= shortPath.size()) return extended;
    return U16(shortPath.data(), n);
}

}  // namespace

Skin_clsBitmap::~Skin_clsBitmap() { ReleaseBitmap(); }

Skin_clsBitmap::Skin_clsBitmap(Skin_clsBitmap&& other) noexcept
    : hdc_(std::exchange(other.hdc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      previous_(std::exchange(other.previous_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Skin_clsBitmap& Skin_clsBitmap::operator=(Skin_clsBitmap&& other) noexcept {
    if (this != &other) {
        ReleaseBitmap();
        hdc_ = std::exchange(other.hdc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

bool Skin_clsBitmap::LoadFile(const std::u16string& path) {
    ReleaseBitmap();
    bitmap_ = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, W(LoadablePath(path)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap_) return false;
    return PrepareDC();
}

bool Skin_clsBitmap::LoadResource(HBITMAP bitmap) {
    ReleaseBitmap();
    bitmap_ = bitmap;
    if (!bitmap_) return false;
    return PrepareDC();
}

void Skin_clsBitmap::Paint(HDC target, std::int32_t x, std::int32_t y) const {
    if (!hdc_) return;
    ::BitBlt(target, x, y, width_, height_, hdc_, 0, 0, SRCCOPY);
}

// Any step that fails leaves the holder empty with the bitmap freed, so a
// holder never owns a bitmap that is not selected into its surface.
bool Skin_clsBitmap::PrepareDC() {
    HDC screen = ::GetDC(nullptr);
    hdc_ = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!hdc_) {
        ReleaseBitmap();
        return false;
    }
    // Fails for a bitmap already selected into another surface.
    previous_ = ::SelectObject(hdc_, bitmap_);
    if (!previous_ || previous_ == HGDI_ERROR) {
        previous_ = nullptr;
        ::DeleteDC(hdc_);
        hdc_ = nullptr;
        ReleaseBitmap();
        return false;
    }
    BITMAP description{};
    if (::GetObjectW(bitmap_, sizeof description, &description) != sizeof description) {
        ReleaseBitmap();
        return false;
    }
    width_ = description.bmWidth;
    height_ = description.bmHeight;
    return true;
}

void Skin_clsBitmap::ReleaseBitmap() {
    if (hdc_ && bitmap_ && previous_) ::SelectObject(hdc_, previous_);
    if (bitmap_) ::DeleteObject(bitmap_);
    bitmap_ = nullptr;
    previous_ = nullptr;
    if (hdc_) ::DeleteDC(hdc_);
    hdc_ = nullptr;
}

}  // namespace hv
