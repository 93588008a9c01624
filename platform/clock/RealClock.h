#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/clock/Clock.h"

namespace clk {

// The program's clock: monotonic time, woken by one precise Qt timer set to
// the earliest due tick, so the event loop sleeps between ticks.
class RealClock final : public Clock {
public:
    RealClock();
    Micros now() const override { return m_elapsed.nsecsElapsed() / 1000; }

protected:
    void wakeAt(Micros due) override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_wake;
};

}  // namespace clk
