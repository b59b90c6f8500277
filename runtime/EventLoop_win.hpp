#pragma once
// Yielding to the event loop: every window event already queued is handled
// once, then control comes back to the caller. And waiting without yielding:
// the windows go on painting while the work of one step runs elsewhere.
#include <windows.h>

#include <functional>

namespace hv {

// Returns false when the program was asked to end (the quit request is put
// back for the main loop to see).
bool DoEvents();

// Keys for `window`'s controls move the focus and press commands as in a
// dialog (Tab, Shift+Tab, arrows, Enter, Space), in the main loop, in
// DoEvents and during waits. Undone by StopNavigatingLikeADialog.
void NavigateLikeADialog(HWND window);
void StopNavigatingLikeADialog(HWND window);
// What the main loop does with a message it takes: a dialog's keys first,
// then the usual translation and dispatch.
void DispatchTaken(MSG& msg);

// Waits for `done` while this thread's windows go on painting and answering
// what other threads and programs send them, so the program never looks
// hung. Input and posted messages (clicks, keys, drops, commands) stay
// queued for the next DoEvents or the main loop, except those a window has
// asked to have handled during waits. `tick` runs on this thread about every
// `periodMs`.
void WaitWhilePainting(HANDLE done, const std::function<void()>& tick, DWORD periodMs = 100);

// Messages in [first, last] for `window` (and its children) are handled
// during this thread's waits too: a stop button's clicks, a close request.
// Undone by StopHandlingDuringWaits, at the latest when the window goes.
void HandleDuringWaits(HWND window, UINT first, UINT last);
void StopHandlingDuringWaits(HWND window);

// Posts the message once this thread's outermost wait has ended (at once
// outside a wait), after those deferred before it: a command that arrives
// during a wait runs after the step, in the order it came.
void PostAfterWait(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// Runs `work` on a thread of its own while this thread waits as above; what
// `work` throws is thrown here. Where no thread can be had, runs it here.
void RunWhilePainting(const std::function<void()>& work, const std::function<void()>& tick = {});

// True inside WaitWhilePainting on this thread: a window that is sent a
// command meanwhile posts it back to itself, so that it runs after the step.
bool InPaintingWait();

}  // namespace hv
