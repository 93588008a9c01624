#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "TimerSchedule.h"

// The floor for a whole run of the program: Qt showing one label and keeping
// the scenario's timer schedule with bare timers, and nothing else. At the
// splash's hand-over it maps a second window made ahead of time and says on
// stdout when it asked, so the X server's and window manager's share of a
// hand-over can be told from the program's.
// Usage: scenario_floor KEY1_MS KEY2_MS (the keys' times in the real run).
namespace {

long long monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scenario_floor KEY1_MS KEY2_MS\n");
        return 2;
    }
    const double key1 = std::atof(argv[1]);
    const double key2 = std::atof(argv[2]);
    // The program's own event loop: the plain poll() one.
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    QLabel label{"Please Wait.."};
    label.setWindowTitle("Floor label");
    label.show();
    QLabel ahead{"Confirm"};
    ahead.setWindowTitle("Floor window");
    ahead.setWindowFlag(Qt::FramelessWindowHint);
    ahead.winId();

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
    QTimer::singleShot(1500, Qt::PreciseTimer, &ahead, [&ahead] {
        std::printf("%lld\n", monotonicMicros());
        std::fflush(stdout);
        ahead.show();
    });
    QTimer::singleShot(static_cast<int>(key2), Qt::PreciseTimer, &application, &QApplication::quit);
    return QApplication::exec();
}
