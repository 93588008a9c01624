#include <QApplication>

#include "platform/forms/StartUp.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/forms/Forms.h"

// The forms runtime's timers on the real clock, as the program uses them: a
// 1-ms timer polling a hidden label's caption (what the scenario's receivers
// do), and the 100-ms and 150-ms ticks of the typing and the blinking.
namespace {

using namespace forms;
using Clock = std::chrono::steady_clock;

constexpr int kRunMs = 10'000;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What a run leaves behind: the runtime destroys its forms when it ends.
struct PollResult {
    long polls{0};
    double cpuAtLoad{0};
    double cpuAtEnd{0};
    Clock::time_point loadedAt;
    Clock::time_point endedAt;
};

struct TickResult {
    Clock::time_point loadedAt;
    std::vector<Clock::time_point> ticks100;
    std::vector<Clock::time_point> ticks150;
    double cpuAtLoad{0};
    double cpuAtEnd{0};
};

// Polls for a signal that never comes, as frmDel and frmBlack wait for theirs.
class PollingForm final : public Form {
public:
    PollingForm() : Form({.Caption = "poll", .ClientWidth = 3000, .ClientHeight = 1000}) {}

    Label lblGo{*this, {.Caption = "go", .Width = 500, .Height = 255, .Visible = false}};
    Timer Timer1{*this, {.Interval = 1}, [this] { Timer1_Timer(); }};
    Timer TimerEnd{*this, {.Interval = kRunMs}, [this] { Unload(*this); }};

    PollResult* out{nullptr};

private:
    void Timer1_Timer() {
        ++out->polls;
        if (const QString signal = lblGo.Caption; signal.isEmpty()) {
            Unload(*this);
        }
    }
    void Form_Load() override {
        out->cpuAtLoad = cpuSeconds();
        out->loadedAt = Clock::now();
    }
    void Form_Unload(int&) override {
        out->cpuAtEnd = cpuSeconds();
        out->endedAt = Clock::now();
    }
};

// Records when each 100-ms and 150-ms tick comes.
class TickingForm final : public Form {
public:
    TickingForm() : Form({.Caption = "ticks", .ClientWidth = 3000, .ClientHeight = 1000}) {}

    Timer Timer2{*this, {.Interval = 100}, [this] { out->ticks100.push_back(Clock::now()); }};
    Timer Timer3{*this, {.Interval = 150}, [this] { out->ticks150.push_back(Clock::now()); }};
    Timer TimerEnd{*this, {.Interval = kRunMs + 50}, [this] { Unload(*this); }};

    TickResult* out{nullptr};

private:
    void Form_Load() override {
        out->cpuAtLoad = cpuSeconds();
        out->loadedAt = Clock::now();
    }
    void Form_Unload(int&) override { out->cpuAtEnd = cpuSeconds(); }
};

void reportLateness(const char* name, int periodMs, Clock::time_point start,
                    const std::vector<Clock::time_point>& ticks) {
    if (ticks.empty()) {
        std::printf("  %s: no tick\n", name);
        return;
    }
    std::vector<double> late;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const auto due = start + std::chrono::milliseconds(periodMs * static_cast<int>(k + 1));
        late.push_back(std::chrono::duration<double, std::milli>(ticks[k] - due).count());
    }
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double l : late) {
        mean += l;
    }
    mean /= static_cast<double>(late.size());
    const std::size_t p99 = std::min(sorted.size() - 1, (sorted.size() * 99 + 99) / 100 - 1);
    std::printf(
        "  %s: %zu ticks; lateness mean %.3f ms, p99 %.3f ms, max %.3f ms; drift %+.3f ms (goals: "
        "p99 < 2 ms, no drift)\n",
        name, late.size(), mean, sorted[p99], sorted.back(), late.back() - late.front());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program's own start-up settings, its event loop among them.
    forms::prepareStartUp();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::printf("timer_bench (forms runtime, real clock, %s platform, resolution %d ms)\n",
                qgetenv("QT_QPA_PLATFORM").constData(), clk::Clock::kResolutionMs);

    PollResult poll;
    FormRef<PollingForm> polling;
    Runtime::instance().run([&] {
        polling->out = &poll;
        polling->Show();
    });
    const double seconds = std::chrono::duration<double>(poll.endedAt - poll.loadedAt).count();
    const double cpu = poll.cpuAtEnd - poll.cpuAtLoad;
    std::printf(
        "  1-ms poll for %.2f s: %ld polls, CPU %.3f s = %.3f %% of a core (goal < 0.3 %%)\n",
        seconds, poll.polls, cpu, 100 * cpu / seconds);
    Runtime::instance().reset();

    TickResult tick;
    FormRef<TickingForm> ticking;
    Runtime::instance().run([&] {
        ticking->out = &tick;
        ticking->Show();
    });
    reportLateness("100-ms ticks", 100, tick.loadedAt, tick.ticks100);
    reportLateness("150-ms ticks", 150, tick.loadedAt, tick.ticks150);
    std::printf("  CPU of the 100/150-ms form over 10 s: %.3f s\n", tick.cpuAtEnd - tick.cpuAtLoad);
    return 0;
}
