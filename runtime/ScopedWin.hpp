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

struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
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

using ScopedFile = ScopedHandle<HANDLE, FileHandleTraits>;
using ScopedKernelHandle = ScopedHandle<HANDLE, KernelHandleTraits>;
using ScopedModule = ScopedHandle<HMODULE, ModuleTraits>;
using ScopedFind = ScopedHandle<HANDLE, FindTraits>;

}  // namespace hv
