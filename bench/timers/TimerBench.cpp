#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/StartUp.h"

// The forms runtime's timers on the real clock and the real X server, as the
// program uses them: a 1-ms timer polling a hidden label's caption (what the
// scenario's receivers do) against a bare Qt timer at the same 10 ms, taken in
// turns in one process so that both see the same machine; then the 100-ms and
// 150-ms ticks of the typing and the blinking.
namespace {

using namespace forms;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10;
constexpr int kTurnMs = 1000;
constexpr int kTickRunMs = 10'000;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The event loop's thread goes to sleep once per wake-up it waits for.
long voluntarySwitches() {
    std::ifstream status{"/proc/thread-self/status"};
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// What one kind of ticking cost over all of its turns.
struct Turns {
    long ticks{0};
    double cpu{0};
    long switches{0};
    double perTickMicros() const { return ticks > 0 ? 1e6 * cpu / static_cast<double>(ticks) : 0; }
};

// Polls for a signal that never comes, as frmDel and frmBlack wait for theirs.
class PollingForm final : public Form {
public:
    PollingForm() : Form({.Caption = "poll", .ClientWidth = 3000, .ClientHeight = 1000}) {}

    Label lblGo{*this, {.Caption = "go", .Width = 500, .Height = 255, .Visible = false}};
    Timer Timer1{*this, {.Interval = 1, .Enabled = false}, [this] { Timer1_Timer(); }};

    long polls{0};

private:
    void Timer1_Timer() {
        ++polls;
        if (const QString signal = lblGo.Caption; signal.isEmpty()) {
            Unload(*this);
        }
    }
};

// When each 100-ms and 150-ms tick came; kept outside the form, which the
// runtime destroys as its run ends.
struct TickResult {
    Clock::time_point loadedAt;  // design intervals count from the load
    std::vector<Clock::time_point> ticks100;
    std::vector<Clock::time_point> ticks150;
    double cpuAtLoad{0};
    double cpuAtEnd{0};
};

class TickingForm final : public Form {
public:
    TickingForm() : Form({.Caption = "ticks", .ClientWidth = 3000, .ClientHeight = 1000}) {}

    Timer Timer2{*this, {.Interval = 100}, [this] { out->ticks100.push_back(Clock::now()); }};
    Timer Timer3{*this, {.Interval = 150}, [this] { out->ticks150.push_back(Clock::now()); }};
    Timer TimerEnd{*this, {.Interval = kTickRunMs + 50}, [this] { Unload(*this); }};

    TickResult* out{nullptr};

private:
    void Form_Load() override {
        out->loadedAt = Clock::now();
        out->cpuAtLoad = cpuSeconds();
    }
    void Form_Unload(int&) override { out->cpuAtEnd = cpuSeconds(); }
};

// Turn by turn: the bare timer, then the form's poll, each for a second, with
// nothing else running; a single-shot timer ends each turn.
class PollAgainstBare {
public:
    explicit PollAgainstBare(PollingForm& form) : m_form(form) {
        m_bare.setTimerType(Qt::PreciseTimer);
        m_bare.setInterval(clk::Clock::kResolutionMs);
        QObject::connect(&m_bare, &QTimer::timeout, [this] { ++m_bareTicks; });
        m_turn.setSingleShot(true);
        m_turn.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_turn, &QTimer::timeout, [this] { nextTurn(); });
    }

    void start() { beginTurn(); }
    const Turns& bare() const { return m_bareTurns; }
    const Turns& poll() const { return m_pollTurns; }

private:
    bool bareTurn() const { return m_turnIndex % 2 == 0; }

    void beginTurn() {
        m_cpuAt = cpuSeconds();
        m_switchesAt = voluntarySwitches();
        m_bareTicks = 0;
        m_pollsAt = m_form.polls;
        if (bareTurn()) {
            m_bare.start();
        } else {
            m_form.Timer1.Enabled = true;
        }
        m_turn.start(kTurnMs);
    }

    void nextTurn() {
        const double cpu = cpuSeconds() - m_cpuAt;
        const long switches = voluntarySwitches() - m_switchesAt;
        Turns& turns = bareTurn() ? m_bareTurns : m_pollTurns;
        if (bareTurn()) {
            m_bare.stop();
            turns.ticks += m_bareTicks;
        } else {
            m_form.Timer1.Enabled = false;
            turns.ticks += m_form.polls - m_pollsAt;
        }
        turns.cpu += cpu;
        turns.switches += switches;
        if (++m_turnIndex < 2 * kRounds) {
            beginTurn();
        } else {
            // As form code: the runtime ends the run when its last form goes.
            Runtime::instance().dispatch([this] { Unload(m_form); });
        }
    }

    PollingForm& m_form;
    QTimer m_bare;
    QTimer m_turn;
    int m_turnIndex{0};
    long m_bareTicks{0};
    long m_pollsAt{0};
    double m_cpuAt{0};
    long m_switchesAt{0};
    Turns m_bareTurns;
    Turns m_pollTurns;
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

double loadAverage() {
    std::ifstream file{"/proc/loadavg"};
    double one = 0;
    file >> one;
    return one;
}

int runBench(int argc, char** argv) {
    // The program's own start-up settings, its event loop among them.
    if (const QString failure = forms::prepareStartUp(); !failure.isEmpty()) {
        std::fprintf(stderr, "timer_bench: %s\n", qPrintable(failure));
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::printf(
        "timer_bench (forms runtime, real clock, %s, resolution %d ms; load average %.2f)\n",
        qPrintable(QGuiApplication::platformName()), clk::Clock::kResolutionMs, loadAverage());

    FormRef<PollingForm> polling;
    PollAgainstBare turns{polling.get()};
    Runtime::instance().run([&] {
        polling->Show();
        turns.start();
    });
    const Turns& bare = turns.bare();
    const Turns& poll = turns.poll();
    const double ratio = poll.perTickMicros() / bare.perTickMicros();
    const bool held = ratio <= 1.1;
    std::printf(
        "  CPU per tick of a 1-ms poll: %.1f us over %ld ticks; floor, a bare QTimer (precise, %d "
        "ms) in the same process, in turns of %d ms: %.1f us over %ld ticks; ratio %.2f (goal <= "
        "1.1) %s\n",
        poll.perTickMicros(), poll.ticks, clk::Clock::kResolutionMs, kTurnMs, bare.perTickMicros(),
        bare.ticks, ratio, held ? "held" : "MISSED");
    std::printf("  sleeps per tick (voluntary context switches): poll %.2f, bare QTimer %.2f\n",
                static_cast<double>(poll.switches) / static_cast<double>(poll.ticks),
                static_cast<double>(bare.switches) / static_cast<double>(bare.ticks));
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
    Runtime::instance().reset();
    return held ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // On the program's own platform, in a private session like the program's.
    if (std::getenv("X_SESSION_WM") == nullptr) {
        const char* session[] = {X_SESSION, "--wm", "openbox", "--compositor",
                                 "picom",   "--",   argv[0],   nullptr};
        execv(X_SESSION, const_cast<char* const*>(session));
        std::perror("timer_bench: tools/x-session");
        return 1;
    }
    return runBench(argc, argv);
}
