#pragma once

#include <functional>

#include "platform/clock/Clock.h"
#include "platform/forms/Control.h"

namespace forms {

struct TimerDesign {
    int Interval{0};
    bool Enabled{true};
};

// A timer of a form: it counts on the runtime's clock while its form is loaded,
// its Interval is above 0 and it is enabled. Setting Interval restarts the count.
class Timer final : public Control {
    int interval() const;
    void setInterval(const int& v);
    bool timerEnabled() const;
    void setTimerEnabled(const bool& v);

public:
    Timer(Container& container, TimerDesign design, std::function<void()> onTimer);
    ~Timer() override;

    Property<Timer, int, &Timer::interval, &Timer::setInterval> Interval{this};
    Property<Timer, bool, &Timer::timerEnabled, &Timer::setTimerEnabled> Enabled{this};

    QString className() const override { return "FormsTimer"; }
    bool isCounting() const { return m_id != 0; }
    // The settings it was designed with, readable without loading its form.
    const TimerDesign& design() const { return m_design; }

    void start() override;

protected:
    QWidget* create(QWidget*) override { return nullptr; }
    void restoreDesign() override;
    void unhook() override;

private:
    void restart();
    void halt();
    void tick();

    TimerDesign m_design;
    std::function<void()> m_onTimer;
    int m_interval;
    bool m_enabled;
    bool m_live{false};
    clk::TimerId m_id{0};
};

}  // namespace forms
