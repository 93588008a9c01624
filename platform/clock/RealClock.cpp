#include "platform/clock/RealClock.h"

#include <algorithm>

namespace clk {

RealClock::RealClock() {
    m_elapsed.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, [this] {
        if (nextDue() > now()) {
            // Qt rounds to whole milliseconds and may wake a little early.
            wakeAt(nextDue());
            return;
        }
        fireDue();
    });
}

void RealClock::wakeAt(Micros due) {
    if (due < 0) {
        m_wake.stop();
        return;
    }
    const Micros wait = std::max<Micros>(0, due - now());
    m_wake.start(static_cast<int>((wait + 999) / 1000));
}

}  // namespace clk
