#include "tests/scenario/busy-count/CountInVirtualTime.h"

#include "forms/failure/BusyCount.h"
#include "platform/forms/Runtime.h"
#include "tests/support/VirtualClock.h"

// Stands in for the real count, which takes real time and none on the virtual
// clock: this one takes virtual time for its steps, as a handler that is busy.
BusyCount countThroughText(double target) {
    auto& clock = dynamic_cast<clk::VirtualClock&>(forms::Runtime::instance().clock());
    clock.spend(target * kVirtualMsPerCountStep);
    const auto steps = static_cast<long>(target);
    return {.tests = steps + 1, .increments = steps};
}
