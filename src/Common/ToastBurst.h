#pragma once
// Toasts asked for in a burst (a flood of the library's toast requests all
// arrives in one turn of the event loop). The hub's stack shows five at a
// time, so no more are built in one turn; later requests wait for the next
// turn, the newest five kept: an older one would have left the stack before
// it was ever painted. Main thread only.

#include <functional>

class Toast;

namespace ToastBurst {

// Builds, places and shows one toast.
using Build = std::function<Toast*()>;
// The toast, built and shown now; null when it waits for the next turn.
Toast* request(Build build);
// Requests waiting for the next turn.
int waiting();

} // namespace ToastBurst
