/*
 * Moves test time forward from tick to tick, firing each due tick at its own time, then rests at
 * the target.
 */
#include "tests/support/VirtualClock.h"

namespace clk {

void VirtualClock::advance(double ms) {
    advanceTo(nowMs() + ms);
}

void VirtualClock::advanceTo(double ms) {
    const Micros target = static_cast<Micros>(ms * 1000.0);
    for (Micros due = nextDue(); due >= 0 && due <= target; due = nextDue()) {
        // A tick left overdue by spend() fires at the current time, so time never moves back.
        if (due > m_now) {
            m_now = due;
        }
        fireDue();
    }
    if (target > m_now) {
        m_now = target;
    }
}

}  // namespace clk
