#pragma once
// Hooks on a window's messages, chained as SetWindowSubclass chains them,
// but kept in a table of this process's own and found by the window handle.
// SetWindowSubclass keeps its chain in a window property, and under Wine
// every message a hooked control gets then asks the server for it twice; a
// folder report sends its controls several messages a file.
// A window's hooks are set, run and removed on the window's own thread.
#include <windows.h>
#include <commctrl.h>

namespace hv {

// Puts `proc` in front of the window's procedure and of the hooks set
// before it, handed `id` and `data` at each message; the same proc and id
// set again only take the new data. False when the window's procedure
// cannot be replaced.
bool SetControlHook(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);

// Takes the hook out of the chain; one still running finishes first. When
// the window is destroyed its hooks go by themselves, after WM_NCDESTROY.
void RemoveControlHook(HWND window, SUBCLASSPROC proc, UINT_PTR id);

// What a hook calls to pass a message on: the next hook in the chain, or at
// its end the window's own procedure.
LRESULT NextControlHook(HWND window, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace hv
