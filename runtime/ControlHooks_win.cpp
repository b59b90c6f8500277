#include "runtime/ControlHooks_win.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace hv {
namespace {

struct Hook {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR data;
    bool removed = false;
};

// One hooked window. Its chain runs from the back (the hook set last) to the
// front, then the window's own procedure. `next` is where the message in
// progress goes on; a message sent meanwhile starts its own walk and gives
// the outer one its place back.
struct Hooked {
    HWND window;
    WNDPROC original;
    std::vector<Hook> hooks;
    std::size_t next = 0;
    int running = 0;  // messages in progress, nested ones counted
    bool destroyed = false;
};

// Few windows are hooked (a form's controls): a scan is cheaper than
// anything else, and costs no call outside the process.
SRWLOCK tableLock = SRWLOCK_INIT;
std::vector<std::unique_ptr<Hooked>> table;

Hooked* Find(HWND window) {
    ::AcquireSRWLockShared(&tableLock);
    Hooked* found = nullptr;
    for (const auto& h : table)
        if (h->window == window) {
            found = h.get();
            break;
        }
    ::ReleaseSRWLockShared(&tableLock);
    return found;
}

LRESULT CALLBACK HookedProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

void Forget(const Hooked* h) {
    ::AcquireSRWLockExclusive(&tableLock);
    std::erase_if(table, [h](const std::unique_ptr<Hooked>& entry) { return entry.get() == h; });
    ::ReleaseSRWLockExclusive(&tableLock);
}

// Out of the table and the window given its own procedure back, unless
// someone hooked the window after us the platform's way: our procedure then
// stays in their chain and passes everything on.
void Release(Hooked* h, bool destroyed) {
    if (!destroyed && ::IsWindow(h->window)) {
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(h->window, GWLP_WNDPROC)) != &HookedProc) return;
        ::SetWindowLongPtrW(h->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(h->original));
    }
    Forget(h);
}

// Between messages, hooks removed meanwhile leave the chain; a chain left
// empty gives the window back.
void Tidy(Hooked* h) {
    if (h->running > 0 || h->destroyed) return;
    std::erase_if(h->hooks, [](const Hook& k) { return k.removed; });
    if (h->hooks.empty()) Release(h, false);
}

LRESULT CALLBACK HookedProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    Hooked* h = Find(window);
    if (!h) return ::DefWindowProcW(window, msg, wp, lp);
    const std::size_t outer = h->next;
    h->next = h->hooks.size();
    ++h->running;
    const LRESULT result = NextControlHook(window, msg, wp, lp);
    --h->running;
    h->next = outer;
    if (msg == WM_NCDESTROY) h->destroyed = true;
    if (h->running > 0) return result;
    if (h->destroyed)
        Release(h, true);
    else
        Tidy(h);
    return result;
}

}  // namespace

bool SetControlHook(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
    if (!window || !proc) return false;
    if (Hooked* h = Find(window)) {
        for (Hook& k : h->hooks)
            if (k.proc == proc && k.id == id && !k.removed) {
                k.data = data;
                return true;
            }
        h->hooks.push_back({proc, id, data});
        return true;
    }
    auto h = std::make_unique<Hooked>(Hooked{window, nullptr, {{proc, id, data}}});
    Hooked* added = h.get();
    ::AcquireSRWLockExclusive(&tableLock);
    table.push_back(std::move(h));
    ::ReleaseSRWLockExclusive(&tableLock);
    // In the table before the procedure changes: the next message finds it.
    ::SetLastError(0);
    added->original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedProc)));
    if (!added->original) {
        Forget(added);
        return false;
    }
    return true;
}

void RemoveControlHook(HWND window, SUBCLASSPROC proc, UINT_PTR id) {
    Hooked* h = Find(window);
    if (!h) return;
    for (Hook& k : h->hooks)
        if (k.proc == proc && k.id == id) k.removed = true;
    Tidy(h);
}

LRESULT NextControlHook(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    Hooked* h = Find(window);
    if (!h) return ::DefWindowProcW(window, msg, wp, lp);
    while (h->next > 0) {
        const Hook k = h->hooks[--h->next];  // a copy: the hook may add others
        if (!k.removed) return k.proc(window, msg, wp, lp, k.id, k.data);
    }
    return ::CallWindowProcW(h->original, window, msg, wp, lp);
}

}  // namespace hv
