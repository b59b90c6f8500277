#pragma once
// Small RAII owners for Win32 handles: non-copyable, movable, and each frees its
// handle with the one function that owns it.
#include <windows.h>

#include <utility>

namespace hv {

template <class Handle, class Traits>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle h) : h_(h) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
    ScopedHandle& operator=(ScopedHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, Traits::Invalid());
        }
        return *this;
    }
    ~ScopedHandle() { Reset(); }

    Handle Get() const { return h_; }
    bool Valid() const { return h_ != Traits::Invalid(); }
    explicit operator bool() const { return Valid(); }
    Handle* Out() {
        Reset();
        return &h_;
    }
    void Reset(Handle h = Traits::Invalid()) {
        if (Valid()) Traits::Close(h_);
        h_ = h;
    }
    Handle Release() { return std::exchange(h_, Traits::Invalid()); }

private:
    Handle h_ = Traits::Invalid();
};

// Where the calling thread's files are closed: here, unless the thread hands
// its closes to a desk (runtime/HandleDesk_win.hpp).
inline thread_local void (*tFileCloseRoute)(HANDLE file) = nullptr;
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) {
        if (tFileCloseRoute)
            tFileCloseRoute(h);
        else
            ::CloseHandle(h);
    }
};
// Events, threads and the other kernel objects whose "none" is null.
struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};
struct FindTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::FindClose(h); }
};

// A DC of our own for measuring text (CreateCompatibleDC): fonts are selected
// into it over its life, and the one it came with goes back in before DeleteDC.
class MeasuringDc {
public:
    MeasuringDc() : dc_(::CreateCompatibleDC(nullptr)), original_(dc_ ? ::GetCurrentObject(dc_, OBJ_FONT) : nullptr) {}
    ~MeasuringDc() {
        if (!dc_) return;
        if (original_) ::SelectObject(dc_, original_);
        ::DeleteDC(dc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    void UseFont(HGDIOBJ font) {
        if (dc_) ::SelectObject(dc_, font);
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ original_;
};

// A COM interface pointer owned once: released when it goes.
template <class Interface>
class ScopedCom {
public:
    ScopedCom() = default;
    ScopedCom(const ScopedCom&) = delete;
    ScopedCom& operator=(const ScopedCom&) = delete;
    ScopedCom(ScopedCom&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ScopedCom& operator=(ScopedCom&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ~ScopedCom() { Reset(); }

    Interface* Get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the creating call's out parameter; whatever was held is released first.
    Interface** Out() {
        Reset();
        return &p_;
    }
    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    Interface* p_ = nullptr;
};

// The slim lock held exclusively for a scope, with waits on a condition
// variable under it.
class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
    ~ExclusiveLock() { ::ReleaseSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    // Waits on `changed` until `ready()`, counting itself in `waiting` meanwhile.
    template <class Waiting, class Ready>
    void WaitUntil(CONDITION_VARIABLE& changed, Waiting& waiting, Ready ready) {
        while (!ready()) {
            ++waiting;
            ::SleepConditionVariableSRW(&changed, &lock_, INFINITE, 0);
            --waiting;
        }
    }
    template <class Ready>
    void WaitUntil(CONDITION_VARIABLE& changed, Ready ready) {
        int uncounted = 0;
        WaitUntil(changed, uncounted, ready);
    }
    // Waits on `changed` until `ready()` or about `ms` milliseconds have
    // passed; returns `ready()`.
    template <class Ready>
    bool WaitUntilFor(CONDITION_VARIABLE& changed, DWORD ms, Ready ready) {
        const ULONGLONG until = ::GetTickCount64() + ms;
        while (!ready()) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= until) return false;
            ::SleepConditionVariableSRW(&changed, &lock_, static_cast<DWORD>(until - now), 0);
        }
        return true;
    }
    void Unlock() { ::ReleaseSRWLockExclusive(&lock_); }
    void Relock() { ::AcquireSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

// GDI objects (fonts, brushes, pens, bitmaps, regions), freed with DeleteObject.
template <class Gdi>
struct GdiObjectTraits {
    static Gdi Invalid() { return nullptr; }
    static void Close(Gdi h) { ::DeleteObject(h); }
};
// DCs of our own making (CreateCompatibleDC), deleted with DeleteDC.
struct DcTraits {
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};
// Icons of our own loading (not LR_SHARED ones, which the system keeps).
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { ::DestroyIcon(h); }
};

using ScopedFile = ScopedHandle<HANDLE, FileHandleTraits>;
using ScopedKernelHandle = ScopedHandle<HANDLE, KernelHandleTraits>;
using ScopedModule = ScopedHandle<HMODULE, ModuleTraits>;
using ScopedFind = ScopedHandle<HANDLE, FindTraits>;
using ScopedFont = ScopedHandle<HFONT, GdiObjectTraits<HFONT>>;
using ScopedBrush = ScopedHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using ScopedPen = ScopedHandle<HPEN, GdiObjectTraits<HPEN>>;
using ScopedBitmap = ScopedHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using ScopedRegion = ScopedHandle<HRGN, GdiObjectTraits<HRGN>>;
using ScopedDc = ScopedHandle<HDC, DcTraits>;
using ScopedIcon = ScopedHandle<HICON, IconTraits>;

// A window's DC (or the screen's, for a null window) from GetDC, released
// to the window it came from.
class ScopedWindowDc {
public:
    explicit ScopedWindowDc(HWND window = nullptr) : window_(window), dc_(::GetDC(window)) {}
    ~ScopedWindowDc() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// A window's paint, from BeginPaint to EndPaint.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~ScopedPaint() { ::EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a DC for a scope; the one it replaced goes back in.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? ::SelectObject(dc, object) : nullptr) {
        if (old_ == HGDI_ERROR) old_ = nullptr;
    }
    ~ScopedSelection() {
        if (old_) ::SelectObject(dc_, old_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    // False when the object could not be selected (a bitmap already in another DC).
    bool Selected() const { return old_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory DC compatible with `like` (the screen's when null), with its own
// bitmap selected in: the bitmap goes back out before the DC is deleted, and
// is freed last.
class MemoryDc {
public:
    // Adopts `bitmap`: it is freed with the DC, also when it cannot be selected.
    MemoryDc(HDC like, HBITMAP bitmap)
        : bitmap_(bitmap), dc_(Compatible(like)), selection_(dc_.Get(), bitmap_.Get()) {}
    // A new bitmap of `width` x `height` (at least 1 x 1), compatible with `like`.
    MemoryDc(HDC like, int width, int height) : MemoryDc(like, NewBitmap(like, width, height)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    // Null unless the DC was made and holds the bitmap.
    HDC Get() const { return selection_.Selected() ? dc_.Get() : nullptr; }
    HBITMAP Bitmap() const { return bitmap_.Get(); }

private:
    static HDC Compatible(HDC like) {
        if (like) return ::CreateCompatibleDC(like);
        const ScopedWindowDc screen;
        return ::CreateCompatibleDC(screen.Get());
    }
    static HBITMAP NewBitmap(HDC like, int width, int height) {
        width = width > 0 ? width : 1;
        height = height > 0 ? height : 1;
        if (like) return ::CreateCompatibleBitmap(like, width, height);
        const ScopedWindowDc screen;
        return ::CreateCompatibleBitmap(screen.Get(), width, height);
    }

    ScopedBitmap bitmap_;
    ScopedDc dc_;
    ScopedSelection selection_;
};

}  // namespace hv
