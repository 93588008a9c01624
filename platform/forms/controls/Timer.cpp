/*
 * Runs a form timer on the runtime clock. start marks the timer live, and each change to Interval
 * or Enabled goes through restart. restart stops any running clock timer and starts a new one only
 * when the timer is live, enabled and its interval is above 0. Each tick is handed to the runtime
 * dispatcher, which calls the handler only while the form is loaded.
 */
#include "platform/forms/controls/Timer.h"

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/RuntimeError.h"

namespace forms {

Timer::Timer(Container& container, TimerDesign design, std::function<void()> onTimer)
    : Control(container, {}),
      m_design(design),
      m_onTimer(std::move(onTimer)),
      m_interval(design.Interval),
      m_enabled(design.Enabled) {}

Timer::~Timer() {
    halt();
}

void Timer::restoreDesign() {
    m_interval = m_design.Interval;
    m_enabled = m_design.Enabled;
}

void Timer::start() {
    m_live = true;
    restart();
}

void Timer::unhook() {
    m_live = false;
    halt();
}

void Timer::halt() {
    if (m_id != 0) {
        Runtime::instance().clock().stop(m_id);
        m_id = 0;
    }
}

void Timer::restart() {
    halt();
    if (m_live && m_enabled && m_interval > 0) {
        m_id = Runtime::instance().clock().start(m_interval, [this] { tick(); });
    }
}

void Timer::tick() {
    Runtime::instance().dispatch([this] {
        if (form().isLoaded() && m_onTimer) {
            m_onTimer();
        }
    });
}

int Timer::interval() const {
    touch();
    return m_interval;
}

void Timer::setInterval(const int& v) {
    // A negative interval throws before any state changes; 0 is accepted and stops the count.
    if (v < 0) {
        throw RuntimeError::invalidCall();
    }
    touch();
    m_interval = v;
    restart();
}

bool Timer::timerEnabled() const {
    touch();
    return m_enabled;
}

void Timer::setTimerEnabled(const bool& v) {
    touch();
    if (v == m_enabled) {
        return;
    }
    m_enabled = v;
    restart();
}

}  // namespace forms
