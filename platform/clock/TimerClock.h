#pragma once

#include "platform/clock/Clock.h"

// The clock that every timer of the program goes by: the form timers and the
// animation control alike, so that a test's virtual time moves them together.
namespace clk {

// The real clock on the event loop unless another was chosen.
Clock& timerClock();
// Tests run on a virtual clock; nullptr returns to the real one.
void useTimerClock(Clock* clock);

}  // namespace clk
