#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HandOvers.h"
#include "Process.h"
#include "ProgramTrace.h"
#include "RunFigures.h"
#include "ScenarioTimers.h"
#include "WindowTimeline.h"
#include "forms/failure/BusyCount.h"

// One real run of the program on a private X server with openbox and picom,
// as a person would go through it, then the floor program in the same
// session: how long each screen stood on the screen and the program's own
// part of each hand-over, each beside the floor's; wake-ups, CPU time,
// start-up time and peak memory.
//
// Both programs run with the request trace library preloaded, which stamps
// their event loops' wake-ups and their map requests on the wire; the window
// watcher gives the maps and unmaps that the X server carried out. Neither
// openbox nor picom tells when a frame was presented: the frame watcher
// follows picom's drawing of the screen instead, and a screen stands from
// the first frame drawn with its window to the first drawn without it.
namespace {

using bench::Micros;
using bench::Process;
using bench::ProgramTrace;
using bench::RunFigures;
using bench::Screen;
using bench::WindowTimeline;

constexpr double kScreenGoalMs = 5;
constexpr double kHandOverGoalMs = 2;
constexpr double kWakeUpGoal = 1.05;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The busy count is the one stretch of the run that works by design: the
// median CPU time of a few in-process runs is taken out of the programs' CPU
// times, and the floor spins for as long.
double busyCountSeconds() {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double start = threadCpuSeconds();
        countThroughText(50000);
        runs.push_back(threadCpuSeconds() - start);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

std::string loadAverage() {
    std::ifstream file{"/proc/loadavg"};
    std::string one, five;
    file >> one >> five;
    return one + " " + five;
}

// Where the traces of this run go; gone with the run unless BENCH_KEEP_TRACES
// is set, for a closer look at a hand-over.
class TraceFolder {
public:
    TraceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scenario_bench.XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder for the traces");
        }
        m_path = pattern;
        if (std::getenv("BENCH_KEEP_TRACES") != nullptr) {
            std::printf("  traces kept in %s\n", m_path.c_str());
            m_kept = true;
        }
    }
    ~TraceFolder() {
        if (!m_kept) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TraceFolder(const TraceFolder&) = delete;
    TraceFolder& operator=(const TraceFolder&) = delete;

    std::string file(const std::string& name) const { return m_path / name; }

    // Beside the programs' traces, what the watcher saw, in its own lines.
    void keep(const std::string& name, const WindowTimeline& timeline) const {
        if (!m_kept) {
            return;
        }
        std::ofstream out{file(name)};
        for (const WindowTimeline::Event& event : timeline.events()) {
            out << event.at << ' ' << event.kind << " 0x" << std::hex << event.window << std::dec
                << ' ' << event.pid << ' ' << event.title << '\n';
        }
    }

private:
    std::filesystem::path m_path;
    bool m_kept{false};
};

std::vector<std::string> traced(const std::string& traceFile) {
    return {std::string{"LD_PRELOAD="} + REQUEST_TRACE, "BENCH_REQUEST_TRACE=" + traceFile};
}

struct Played {
    long pid{0};
    Micros startedAt{0};
    Micros endedAt{0};
    Process::Usage usage;
};

struct Minimal {
    double startUpMs{0};
    long peakRssKb{0};
    double cpuSeconds{0};
};

Minimal runMinimal(WindowTimeline& timeline, const TraceFolder& traces) {
    Process label{{MINIMAL_LABEL}, false, false, traced(traces.file("minimal"))};
    const long pid = label.pid();
    if (!timeline.waitFor([&] { return timeline.find("map", "Minimal label", pid).has_value(); },
                          10'000)) {
        throw std::runtime_error("the minimal label never showed");
    }
    label.finish(10'000);
    return {
        static_cast<double>(timeline.find("map", "Minimal label", pid)->at - label.startedAt()) /
            1000,
        label.usage().peakRssKb, label.usage().cpuSeconds};
}

void waitUntil(WindowTimeline& timeline, Micros at) {
    timeline.waitFor([] { return false; },
                     static_cast<int>(std::max<Micros>(at - bench::monotonicMicros(), 0) / 1000));
}

// Presses a key until the predicate holds; the server has each key once
// xdotool has returned.
bool pressUntil(WindowTimeline& timeline, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 20 && !done(); ++attempt) {
        bench::runToEnd({"/usr/bin/xdotool", "key", "space"});
        timeline.waitFor(done, 500);
    }
    return done();
}

Played playProgram(WindowTimeline& timeline, double busySeconds, const std::string& traceFile) {
    Process app{{ONLYAGAME}, false, false, traced(traceFile)};
    const long pid = app.pid();
    const auto seen = [&](const char* kind, const char* title, int nth) {
        return [&timeline, pid, kind, title, nth] {
            return timeline.find(kind, title, pid, nth).has_value();
        };
    };
    if (!timeline.waitFor(seen("map", "Form1", 1), 40'000)) {
        throw std::runtime_error("the program's black screen never showed");
    }
    // It listens once typing and count are done: press then, and again
    // while the closing page does not come.
    const Micros blackScreen = timeline.find("map", "Form1", pid)->at;
    waitUntil(timeline, blackScreen + Micros{bench::timers::kBlackScreenUntilPromptMs} * 1000 +
                            static_cast<Micros>(busySeconds * 1e6) + 300'000);
    if (!pressUntil(timeline, seen("map", "Form1", 2))) {
        throw std::runtime_error("the program's awareness page never showed");
    }
    const Micros page = timeline.find("map", "Form1", pid, 2)->at;
    waitUntil(timeline, page + Micros{bench::timers::kKeyGuardMs} * 1000 + 100'000);
    if (!pressUntil(timeline, seen("unmap", "Form1", 2))) {
        throw std::runtime_error("the program's awareness page did not go");
    }
    if (!app.finish(10'000)) {
        throw std::runtime_error("the program did not end");
    }
    const Micros ended = bench::monotonicMicros();
    timeline.waitFor([] { return false; }, 200);
    return {pid, app.startedAt(), ended, app.usage()};
}

Played playFloor(WindowTimeline& timeline, double busySeconds, double blackScreenUntilKeyMs,
                 double pageUntilKeyMs, const std::string& traceFile) {
    Process floor{{SCENARIO_FLOOR, std::to_string(busySeconds * 1000),
                   std::to_string(std::lround(blackScreenUntilKeyMs)),
                   std::to_string(std::lround(pageUntilKeyMs))},
                  false,
                  false,
                  traced(traceFile)};
    using namespace bench::timers;
    const int untilBlackScreenMs =
        kSplashMs + kQuestionMs + (kFirstBarTicks + kSecondBarTicks) * kBarTickMs;
    const int runMs = untilBlackScreenMs + static_cast<int>(blackScreenUntilKeyMs + pageUntilKeyMs);
    if (!floor.finish(runMs + 15'000)) {
        throw std::runtime_error("the floor program did not end");
    }
    const Micros ended = bench::monotonicMicros();
    timeline.waitFor([] { return false; }, 200);
    return {floor.pid(), floor.startedAt(), ended, floor.usage()};
}

const char* verdict(bool held) {
    return held ? "held" : "MISSED";
}

std::string shown(const std::optional<double>& ms, const char* format) {
    if (!ms) {
        return "missing";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, *ms);
    return text;
}

// Prints each screen's time on the screen beside the floor's; true if every
// one is there and within the goal.
bool reportScreens(const std::vector<Screen>& screens, const RunFigures& ours,
                   const RunFigures& floor) {
    std::printf("  %-18s %13s %18s %12s %18s %-6s   %s (goal: within %.0f)\n", "screen", "due ms",
                "on the screen ms", "floor's ms", "ours - floor's ms", "",
                "mapped ms, ours / floor's", kScreenGoalMs);
    bool held = true;
    for (const Screen& screen : screens) {
        const auto length = ours.onScreenMs(screen.title, screen.nth);
        const auto floorLength = floor.onScreenMs(screen.title, screen.nth);
        const auto due = screen.intervalMs ? screen.intervalMs : ours.untilKeyMs(screen);
        std::optional<double> difference;
        if (length && floorLength) {
            difference = *length - *floorLength;
        }
        const bool within = difference && std::abs(*difference) <= kScreenGoalMs;
        held = held && within;
        std::printf("  %-18s %3s %9s %18s %12s %18s %-6s   %s / %s\n", screen.name.c_str(),
                    screen.intervalMs ? "" : "key", shown(due, "%.1f").c_str(),
                    shown(length, "%.1f").c_str(), shown(floorLength, "%.1f").c_str(),
                    shown(difference, "%+.1f").c_str(), verdict(within),
                    shown(ours.mappedMs(screen.title, screen.nth), "%.1f").c_str(),
                    shown(floor.mappedMs(screen.title, screen.nth), "%.1f").c_str());
    }
    std::printf(
        "  (due: the screen's timers; key: from the wake-up that showed the screen to the one "
        "that took the key, which the floor keeps as a timer; on the screen: from the first frame "
        "the compositor drew with the window to the first without it; mapped: from the window's "
        "map to its unmap)\n");
    return held;
}

// Prints each hand-over's parts beside the floor's; true if every one is there
// and the program's own part within the goal.
bool reportHandOvers(const std::vector<bench::HandOver>& table, const RunFigures& ours,
                     const RunFigures& floor) {
    std::printf("  %-22s %20s %20s   %-42s %s (goal: own part <= %.0f)\n", "hand-over",
                "own part ms", "floor's own part ms", "window manager's part ms, ours / floor's",
                "libxcb's polls in it (flushes, replies), ours / floor's", kHandOverGoalMs);
    bool held = true;
    for (const bench::HandOver& row : table) {
        if (row.kind != "map") {
            continue;
        }
        const auto ourParts = ours.handOver(row.title, row.nth);
        const auto floorParts = floor.handOver(row.title, row.nth);
        const bool within = ourParts && ourParts->ownMs <= kHandOverGoalMs;
        held = held && within;
        const auto own = [](const auto& parts) {
            return parts ? std::optional<double>{parts->ownMs} : std::nullopt;
        };
        const auto manager = [](const auto& parts) {
            return parts ? std::optional<double>{parts->managerMs} : std::nullopt;
        };
        const auto polls = [](const auto& parts) {
            return parts ? std::optional<double>{static_cast<double>(parts->libxcbPolls)}
                         : std::nullopt;
        };
        std::printf(
            "  %-22s %13s %-6s %20s   %12s / %-27s %s / %s\n", row.what.c_str(),
            shown(own(ourParts), "%.2f").c_str(), verdict(within),
            shown(own(floorParts), "%.2f").c_str(), shown(manager(ourParts), "%.1f").c_str(),
            shown(manager(floorParts), "%.1f").c_str(), shown(polls(ourParts), "%.0f").c_str(),
            shown(polls(floorParts), "%.0f").c_str());
    }
    std::printf(
        "  (own part: from the wake-up before the map request to the request on the wire; "
        "window manager's: from there to the window mapped)\n");
    return held;
}

int runBench() {
    const std::vector<bench::HandOver> table = bench::readHandOvers(TIMELINE);
    const std::vector<Screen> screens = bench::screensOf(table);
    std::vector<Screen> keyed;
    std::copy_if(screens.begin(), screens.end(), std::back_inserter(keyed),
                 [](const Screen& screen) { return !screen.intervalMs; });
    if (keyed.size() != 2) {
        throw std::runtime_error("the time line should end two screens by a key");
    }
    const std::string loadBefore = loadAverage();
    // xdotool types on the X server's test keyboard. When keys start to come
    // from another keyboard the server tells every client, and Qt rebuilds its
    // key map, a few round trips, in the middle of the hand-over that the key
    // starts. A person's keyboard has typed long before the show: so has this
    // one, before any program of the run starts.
    bench::runToEnd({"/usr/bin/xdotool", "key", "shift"});
    const double busy = busyCountSeconds();
    const TraceFolder traces;
    WindowTimeline timeline{WINDOW_WATCH};
    WindowTimeline frames{FRAME_WATCH};
    const Minimal minimal = runMinimal(timeline, traces);

    const Played app = playProgram(timeline, busy, traces.file("program"));
    const ProgramTrace ourTrace = ProgramTrace::read(traces.file("program"));
    const RunFigures ours{frames, timeline, ourTrace, app.pid};
    const auto blackScreenUntilKey = ours.untilKeyMs(keyed[0]);
    const auto pageUntilKey = ours.untilKeyMs(keyed[1]);
    if (!blackScreenUntilKey || !pageUntilKey) {
        throw std::runtime_error("the program's trace does not show when the keys came");
    }
    const Played floorRun =
        playFloor(timeline, busy, *blackScreenUntilKey, *pageUntilKey, traces.file("floor"));
    const ProgramTrace floorTrace = ProgramTrace::read(traces.file("floor"));
    frames.waitFor([] { return false; }, 200);
    const RunFigures floor{frames, timeline, floorTrace, floorRun.pid};
    traces.keep("windows", timeline);
    traces.keep("frames", frames);

    std::printf("scenario_bench (openbox + picom on Xvfb; load average %s before, %s after)\n",
                loadBefore.c_str(), loadAverage().c_str());
    std::printf(
        "  floor: a bare Qt program with the same screens, made ahead, and the same timers, each "
        "counted from when it is set, run next in this session\n");
    const bool screensHeld = reportScreens(screens, ours, floor);
    const bool handOversHeld = reportHandOvers(table, ours, floor);

    const auto& usage = app.usage;
    const auto& floorUsage = floorRun.usage;
    const double wakeUpRatio = static_cast<double>(usage.mainThreadSleeps) /
                               static_cast<double>(floorUsage.mainThreadSleeps);
    const bool wakeUpsHeld = wakeUpRatio <= kWakeUpGoal;
    std::printf(
        "  wake-ups (voluntary context switches of the main thread): %ld; floor: %ld; ratio %.3f "
        "(goal <= %.2f) %s\n",
        usage.mainThreadSleeps, floorUsage.mainThreadSleeps, wakeUpRatio, kWakeUpGoal,
        verdict(wakeUpsHeld));
    std::printf(
        "    polls of the main thread that may sleep: the event loop's %zu, floor %zu; libxcb's "
        "(before each flush, for each reply) %zu, floor %zu\n",
        ourTrace.wakeUps(), floorTrace.wakeUps(), ourTrace.libxcbPolls(), floorTrace.libxcbPolls());

    const double wall = static_cast<double>(app.endedAt - app.startedAt) / 1e6;
    const double cpu = usage.cpuSeconds - busy;
    const double floorCpu = floorUsage.cpuSeconds - busy;
    std::printf(
        "  CPU without the busy count: %.3f s = %.3f %% of a core over %.2f s; floor: %.3f s; "
        "ratio %.2f\n",
        cpu, 100 * cpu / wall, wall, floorCpu, cpu / floorCpu);
    const auto splash = timeline.find("map", "Please Wait..", app.pid);
    if (splash) {
        const double startUp = static_cast<double>(splash->at - app.startedAt) / 1000;
        std::printf(
            "  exec to splash on screen: %.1f ms; minimal Qt label: %.1f ms; ratio %.2f (goal <= "
            "1.3)\n",
            startUp, minimal.startUpMs, startUp / minimal.startUpMs);
    }
    std::printf("  peak RSS: %.1f MB; minimal Qt label: %.1f MB; ratio %.2f (goal <= 1.5)\n",
                static_cast<double>(usage.peakRssKb) / 1024,
                static_cast<double>(minimal.peakRssKb) / 1024,
                static_cast<double>(usage.peakRssKb) / static_cast<double>(minimal.peakRssKb));
    std::printf(
        "  busy count (countThroughText(50000), median CPU time of 5 in-process): %.1f ms\n",
        busy * 1000);
    std::printf("  exit status %d\n", usage.status);

    const bool held = screensHeld && handOversHeld && wakeUpsHeld && usage.status == 0;
    std::printf(
        "  goals: every screen within %.0f ms of the floor's %s; every hand-over's own part <= "
        "%.0f "
        "ms %s; wake-ups <= %.2f x the floor's %s; the program ended well %s\n",
        kScreenGoalMs, verdict(screensHeld), kHandOverGoalMs, verdict(handOversHeld), kWakeUpGoal,
        verdict(wakeUpsHeld), verdict(usage.status == 0));
    return held ? 0 : 1;
}

}  // namespace

int main(int, char** argv) {
    // Run inside a private session, which ends everything it started.
    if (std::getenv("X_SESSION_WM") == nullptr) {
        const char* session[] = {X_SESSION, "--wm", "openbox", "--compositor",
                                 "picom",   "--",   argv[0],   nullptr};
        execv(X_SESSION, const_cast<char* const*>(session));
        std::perror("scenario_bench: tools/x-session");
        return 1;
    }
    try {
        return runBench();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "scenario_bench: %s\n", failure.what());
        return 1;
    }
}
