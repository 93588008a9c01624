#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HandOvers.h"
#include "Process.h"
#include "TimerSchedule.h"
#include "WindowTimeline.h"
#include "forms/failure/BusyCount.h"

// One real run of the program on a private X server with openbox and picom,
// as a person would go through it, beside a minimal Qt program in the same
// session: the hand-overs against their nominal times, CPU time without the
// black screen's busy count, start-up time and peak memory.
namespace {

using bench::HandOver;
using bench::Micros;
using bench::WindowTimeline;

// The busy count is the one stretch of the run that works by design; the
// median of a few in-process runs is taken out of the program's CPU time.
double busyCountSeconds() {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        countThroughText(50000);
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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

struct Minimal {
    double startUpMs{0};
    long peakRssKb{0};
    double cpuSeconds{0};
};

Minimal runMinimal(WindowTimeline& timeline) {
    bench::Process label{{MINIMAL_LABEL}, false, false};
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

// The floor program of a whole run, with the keys where the program had them.
struct Floor {
    long pid{0};
    double cpuSeconds{0};
    long sleeps{0};
    double mapLatencyMs{0};
};

Floor runFloor(WindowTimeline& timeline, double key1Ms, double key2Ms) {
    bench::Process floor{
        {SCENARIO_FLOOR, TIMELINE, std::to_string(key1Ms), std::to_string(key2Ms)}, false, true};
    const long pid = floor.pid();
    std::string asked;
    char c = 0;
    while (read(floor.output(), &c, 1) == 1 && c != '\n') {
        asked += c;
    }
    if (asked.empty()) {
        throw std::runtime_error("the floor program never asked for its second screen");
    }
    const auto mapped = [&] {
        return timeline.find("map", "Confirm Folder Delete", pid).has_value();
    };
    if (!timeline.waitFor(mapped, 10'000)) {
        throw std::runtime_error("the floor program's second screen never showed");
    }
    const Micros map = timeline.find("map", "Confirm Folder Delete", pid)->at;
    if (!floor.finish(static_cast<int>(key2Ms) + 10'000)) {
        throw std::runtime_error("the floor program did not end");
    }
    timeline.waitFor([] { return false; }, 200);
    return {pid, floor.usage().cpuSeconds, floor.usage().mainThreadSleeps,
            static_cast<double>(map - std::stoll(asked)) / 1000};
}

// A timed hand-over's error in ms against the splash's map of the same
// program, if the watcher saw both.
std::optional<double> timedError(const WindowTimeline& timeline, const HandOver& h, long pid) {
    const auto splash = timeline.find("map", "Please Wait..", pid);
    const auto event = timeline.find(h.kind, h.title, pid, h.nth);
    if (!splash || !event || !h.nominalMs) {
        return std::nullopt;
    }
    return static_cast<double>(event->at - splash->at) / 1000 - *h.nominalMs;
}

// Marked once xdotool has returned: the server has the key by then.
void press(WindowTimeline& timeline, const std::string& name) {
    bench::runToEnd({"/usr/bin/xdotool", "key", "space"});
    timeline.mark(name);
}

int runBench() {
    const std::vector<HandOver> handOvers = bench::readHandOvers(TIMELINE);
    const std::string loadBefore = loadAverage();
    const double busy = busyCountSeconds();
    WindowTimeline timeline{WINDOW_WATCH};
    const Minimal minimal = runMinimal(timeline);

    bench::Process app{{ONLYAGAME}, false, false};
    const long pid = app.pid();
    auto shown = [&](const char* title, int nth) {
        return [&timeline, pid, title, nth] {
            return timeline.find("map", title, pid, nth).has_value();
        };
    };
    if (!timeline.waitFor(shown("Please Wait..", 1), 10'000)) {
        std::fprintf(stderr, "scenario_bench: the splash never showed\n");
        return 1;
    }
    const Micros splash = timeline.find("map", "Please Wait..", pid)->at;
    // The black screen listens once typing and count are done: press then,
    // and again while the closing page does not come.
    const Micros firstKey = splash + 29'850'000 + static_cast<Micros>(busy * 1e6) + 600'000;
    timeline.waitFor([] { return false; },
                     static_cast<int>((firstKey - bench::monotonicMicros()) / 1000));
    for (int attempt = 0; attempt < 20 && !shown("Form1", 2)(); ++attempt) {
        press(timeline, "key1");
        timeline.waitFor(shown("Form1", 2), 500);
    }
    if (!shown("Form1", 2)()) {
        std::fprintf(stderr, "scenario_bench: the awareness page never showed\n");
        return 1;
    }
    const Micros page = timeline.find("map", "Form1", pid, 2)->at;
    timeline.waitFor([] { return false; },
                     static_cast<int>((page + 2'100'000 - bench::monotonicMicros()) / 1000));
    press(timeline, "key2");
    if (!app.finish(10'000)) {
        std::fprintf(stderr, "scenario_bench: the program did not end\n");
        return 1;
    }
    const Micros ended = bench::monotonicMicros();
    timeline.waitFor([] { return false; }, 200);

    auto lastMark = [&](const char* key) {
        Micros at = 0;
        for (const auto& event : timeline.events()) {
            if (event.kind == "mark" && event.title == key) {
                at = event.at;
            }
        }
        return at;
    };
    const auto& usage = app.usage();
    const double wall = static_cast<double>(ended - app.startedAt()) / 1e6;
    const double cpu = usage.cpuSeconds - busy;
    const double key1 = static_cast<double>(lastMark("key1") - splash) / 1000;
    const double key2 = static_cast<double>(lastMark("key2") - splash) / 1000;
    const Floor floor = runFloor(timeline, key1, key2);
    const long demand = bench::demandedWakeUps(key1, key2);

    std::printf("scenario_bench (openbox + picom on Xvfb; load average %s before, %s after)\n",
                loadBefore.c_str(), loadAverage().c_str());
    std::printf(
        "  hand-over                    measured ms   nominal ms   error ms   floor's error ms\n");
    double worst = 0;
    double worstKey = 0;
    double worstFloor = 0;
    for (const HandOver& h : handOvers) {
        const auto event = timeline.find(h.kind, h.title, pid, h.nth);
        if (!event) {
            std::printf("  %-26s      missing\n", h.what.c_str());
            continue;
        }
        const double at = static_cast<double>(event->at - splash) / 1000;
        if (!h.nominalMs) {
            const double nominal = static_cast<double>(lastMark(h.key.c_str()) - splash) / 1000;
            std::printf("  %-26s %12.1f %12.1f %+10.1f  (after the key)\n", h.what.c_str(), at,
                        nominal, at - nominal);
            worstKey = std::max(worstKey, std::abs(at - nominal));
            continue;
        }
        const double error = at - *h.nominalMs;
        worst = std::max(worst, std::abs(error));
        if (const auto floorError = timedError(timeline, h, floor.pid)) {
            worstFloor = std::max(worstFloor, std::abs(*floorError));
            std::printf("  %-26s %12.1f %12.1f %+10.1f %+18.1f\n", h.what.c_str(), at, *h.nominalMs,
                        error, *floorError);
        } else {
            std::printf("  %-26s %12.1f %12.1f %+10.1f            missing\n", h.what.c_str(), at,
                        *h.nominalMs, error);
        }
    }
    std::printf("  worst key-to-screen: %.1f ms\n", worstKey);
    const auto verdict = [](double value, double goal) {
        return value <= goal ? "held" : "MISSED";
    };
    std::printf("  goals, each beside its floor from this run:\n");
    std::printf(
        "  whole-run CPU without the busy count: %.3f s; floor, Qt with the same timer schedule "
        "and screens: %.3f s; ratio %.2f (goal <= 1.1) %s\n",
        cpu, floor.cpuSeconds, cpu / floor.cpuSeconds, verdict(cpu / floor.cpuSeconds, 1.1));
    std::printf(
        "  worst timed hand-over error: %.1f ms (goal <= 5 ms) %s; floor, the same screens made "
        "ahead and handed over by bare timers: %.1f ms %s; its first screen after the splash "
        "mapped %.1f ms after it was asked for\n",
        worst, verdict(worst, 5), worstFloor, verdict(worstFloor, 5), floor.mapLatencyMs);
    const double sleepRatio =
        static_cast<double>(usage.mainThreadSleeps) / static_cast<double>(demand);
    std::printf(
        "  wake-ups (voluntary context switches of the main thread): %ld; the timers' demand: %ld; "
        "ratio %.2f (goal <= 1.1) %s; floor program: %ld\n",
        usage.mainThreadSleeps, demand, sleepRatio, verdict(sleepRatio, 1.1), floor.sleeps);
    std::printf(
        "  exit status %d; run %.2f s; CPU %.3f s, busy count %.3f s, without it %.3f s = %.3f %% "
        "of a core (goal <= 0.3 %%)\n",
        usage.status, wall, usage.cpuSeconds, busy, cpu, 100 * cpu / wall);
    // What Qt alone costs to start and show one label, as a floor for the above.
    std::printf("  CPU of the minimal Qt label (start, show, 0.5 s, quit): %.3f s\n",
                minimal.cpuSeconds);
    const double startUp = static_cast<double>(splash - app.startedAt()) / 1000;
    std::printf(
        "  exec to splash on screen: %.1f ms; minimal Qt label: %.1f ms; ratio %.2f (goal <= "
        "1.3)\n",
        startUp, minimal.startUpMs, startUp / minimal.startUpMs);
    std::printf("  peak RSS: %.1f MB; minimal Qt label: %.1f MB; ratio %.2f (goal <= 1.5)\n",
                static_cast<double>(usage.peakRssKb) / 1024,
                static_cast<double>(minimal.peakRssKb) / 1024,
                static_cast<double>(usage.peakRssKb) / static_cast<double>(minimal.peakRssKb));
    std::printf("  busy count (countThroughText(50000), median of 5 in-process): %.1f ms\n",
                busy * 1000);
    return usage.status == 0 ? 0 : 1;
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
