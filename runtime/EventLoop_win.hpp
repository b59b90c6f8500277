#pragma once
// Yielding to the event loop: every window event already queued is handled
// once, then control comes back to the caller.
namespace hv {

// Returns false when the program was asked to end (the quit request is put
// back for the main loop to see).
bool DoEvents();

}  // namespace hv
