#pragma once

#include "platform/clock/Clock.h"

namespace clk {

// Test time: it stands still until a test advances it, then fires every tick
// that falls due on the way at its exact time.
class VirtualClock final : public Clock {
public:
    Micros now() const override { return m_now; }
    double nowMs() const { return static_cast<double>(m_now) / 1000.0; }

    // Moves time forward, firing each due tick at its own moment.
    void advance(double ms);
    void advanceTo(double ms);
    // Time passing inside a busy handler: nothing fires until it returns.
    void spend(double ms) { m_now += static_cast<Micros>(ms * 1000.0); }

protected:
    void wakeAt(Micros) override {}

private:
    Micros m_now{0};
};

}  // namespace clk
