#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HandOvers.h"
#include "TimerSchedule.h"

// The floor for a whole run of the program: Qt keeping the scenario's timer
// schedule with bare timers and handing over the same screens at the same
// moments, and nothing else. Each screen is a plain label with the title,
// kind and size of the program's window, made ahead of time; the splash is
// shown at once and every timed hand-over of the time line table follows from
// its show. No screen paints more than its label. So its hand-over errors are
// the X server's and window manager's share alone, and its CPU time and
// wake-ups what keeping the schedule and showing the screens cost.
// On stdout it says when it asked for the first screen after the splash.
// Usage: scenario_floor TIMELINE KEY1_MS KEY2_MS (the keys' times in the real run).
namespace {

long long monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The program's screens by their titles, at their design sizes in pixels.
struct Look {
    Qt::WindowFlags flags;
    int width;
    int height;
    double opacity{1};
    bool wholeScreen{false};
};

const std::map<std::string, Look>& looks() {
    static const std::map<std::string, Look> table = {
        {"Please Wait..", {Qt::Tool, 193, 70}},
        {"Confirm Folder Delete", {Qt::Dialog, 371, 92}},
        {"C:\\etc", {Qt::Tool, 392, 293}},
        {"Deleting...", {Qt::Dialog, 331, 105}},
        {"Shut Down Windows", {Qt::Dialog, 330, 184}},
        {"Form1", {Qt::FramelessWindowHint, 0, 0, 122.0 / 255, true}},
    };
    return table;
}

std::unique_ptr<QLabel> screen(const std::string& title) {
    const auto found = looks().find(title);
    if (found == looks().end()) {
        throw std::runtime_error("the floor has no look for \"" + title + "\"");
    }
    const Look& look = found->second;
    auto label = std::make_unique<QLabel>(QString::fromStdString(title));
    label->setWindowTitle(QString::fromStdString(title));
    label->setWindowFlags(look.flags);
    label->setWindowOpacity(look.opacity);
    if (look.wholeScreen) {
        label->setWindowState(Qt::WindowFullScreen);
    } else {
        label->setFixedSize(look.width, look.height);
    }
    label->winId();
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scenario_floor TIMELINE KEY1_MS KEY2_MS\n");
        return 2;
    }
    const std::vector<bench::HandOver> handOvers = bench::readHandOvers(argv[1]);
    const double key1 = std::atof(argv[2]);
    const double key2 = std::atof(argv[3]);
    // The program's own event loop: the plain poll() one.
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);

    std::map<std::string, std::unique_ptr<QLabel>> screens;
    for (const bench::HandOver& h : handOvers) {
        if (h.nominalMs.has_value() && !screens.contains(h.title)) {
            screens.emplace(h.title, screen(h.title));
        }
    }
    const auto splash = screens.find("Please Wait..");
    if (splash == screens.end()) {
        std::fprintf(stderr, "scenario_floor: the time line has no splash\n");
        return 2;
    }
    splash->second->show();

    std::vector<std::unique_ptr<QTimer>> timers;
    for (const bench::ScheduledTimer& t : bench::scenarioTimers()) {
        auto& timer = timers.emplace_back(std::make_unique<QTimer>());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(t.intervalMs);
        QObject::connect(timer.get(), &QTimer::timeout, [] {});
        QTimer* running = timer.get();
        const double from = bench::scheduledAt(t.fromMs, key1, key2);
        const double to = bench::scheduledAt(t.toMs, key1, key2);
        QTimer::singleShot(static_cast<int>(from), Qt::PreciseTimer, running,
                           [running] { running->start(); });
        QTimer::singleShot(static_cast<int>(to), Qt::PreciseTimer, running,
                           [running] { running->stop(); });
    }
    bool told = false;
    for (const bench::HandOver& h : handOvers) {
        if (!h.nominalMs.has_value()) {
            continue;
        }
        QLabel* window = screens.at(h.title).get();
        const bool show = h.kind == "map";
        QTimer::singleShot(static_cast<int>(*h.nominalMs), Qt::PreciseTimer, window,
                           [window, show, tell = show && !told] {
                               if (tell) {
                                   std::printf("%lld\n", monotonicMicros());
                                   std::fflush(stdout);
                               }
                               window->setVisible(show);
                           });
        told = told || show;
    }
    QTimer::singleShot(static_cast<int>(key2), Qt::PreciseTimer, &application, &QApplication::quit);
    return QApplication::exec();
}
