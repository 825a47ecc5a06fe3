#pragma once
// The program's own end: killing its process. Tests install a hook that
// records the request instead.

#include <functional>

namespace ProcessExit {

using Hook = std::function<void(int signal)>;

// Replaces the kill of the own process; an empty hook restores it.
void setHook(Hook hook);
bool hasHook();
// Ends the own process with the signal (9 unless said otherwise), after the
// steps below; a hook stands for all of it.
void killSelf(int signal = 9);
// A step run on the way out, for what would outlive the process (System V
// objects); steps run in the order they were added.
void addLastStep(std::function<void()> step);
// Runs the steps added so far, each once whichever way the program ends:
// right before the kill, and when the program's entry returns.
void runLastSteps();

} // namespace ProcessExit
