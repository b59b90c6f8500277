#pragma once
// Whether the border strips may hand a press to the window manager's sizing.
// False at start; only caption bars write it (a Style 1 bar grants it on
// Resize while it has not maximised its window, every maximise by a bar
// withdraws it, and reading a bar's stored properties resets it), so the last
// bar to write it wins across windows. One GUI thread: no locking.
namespace hv {

inline bool CanResize = false;

}  // namespace hv
