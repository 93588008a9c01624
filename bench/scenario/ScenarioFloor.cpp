#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "FloorHandOvers.h"
#include "ScenarioTimers.h"

// The floor for a whole run of the program: a bare Qt program that shows the
// same screens and keeps the same timers, each counting from when it is set,
// started and stopped where the scenario's forms start and stop theirs. Each
// screen is a label with the title, kind and size of the program's window,
// made ahead of time; no screen paints more than its label, and no handler
// does more than hand over the screens. Its screens appear and go by the
// program's rules (see FloorHandOvers): the screens shown together appear
// together, once painted and the one asked to be active is, and a screen
// taken away stays until the screens shown after it are on the screen. So its
// screens' lengths are what the X server, the window manager, the compositor
// and Qt's timers give, its hand-overs what Qt needs to put a map request on
// the wire, and its wake-ups what keeping the timers and showing the screens
// cost.
//
// The two screens that a key ends in the program end here by a timer set
// when they are shown, as long after as the key came in the program's run;
// the busy count after the last letter spins for as much CPU time as the
// program's takes.
// Usage: scenario_floor BUSY_CPU_MS BLACK_SCREEN_UNTIL_KEY_MS PAGE_UNTIL_KEY_MS
namespace {

using namespace bench::timers;

// The deletion clip's frames, 15 a second.
constexpr int kClipFrameMs = 67;

struct Keys {
    double busyCpuMs;
    int blackScreenUntilKeyMs;
    int pageUntilKeyMs;
};

std::unique_ptr<QLabel> dialog(const char* title, Qt::WindowFlags flags, int width, int height) {
    auto label = std::make_unique<QLabel>(title);
    label->setWindowTitle(title);
    label->setWindowFlags(flags);
    label->setFixedSize(width, height);
    label->winId();
    return label;
}

std::unique_ptr<QLabel> wholeScreen(double opacity) {
    auto label = std::make_unique<QLabel>("Form1");
    label->setWindowTitle("Form1");
    label->setWindowFlags(Qt::FramelessWindowHint);
    label->setWindowOpacity(opacity);
    label->setWindowState(Qt::WindowFullScreen);
    label->winId();
    return label;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The program's busy count has no time base and lets no event through: it
// takes as long as its work, which on a busy machine is longer.
void spin(double cpuMs) {
    const double until = threadCpuMs() + cpuMs;
    while (threadCpuMs() < until) {
    }
}

// A bare Qt timer that counts its ticks since it was last started, as the
// forms count theirs in a step counter.
class Timer {
public:
    Timer(bool once, std::function<void()> tick) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(once);
        QObject::connect(&m_timer, &QTimer::timeout, [this, tick = std::move(tick)] {
            ++m_ticks;
            tick();
        });
    }
    void start(int ms) {
        m_ticks = 0;
        m_timer.start(ms);
    }
    void stop() { m_timer.stop(); }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks{0};
};

class Scenario {
public:
    explicit Scenario(const Keys& keys) : m_keys(keys) {}

    void start() {
        m_handOvers.show(m_splash.get());
        m_splashEnd.start(kSplashMs);
    }

private:
    void endSplash() {
        m_handOvers.show(m_question.get());
        m_probe.start(kPollMs);
        m_questionEnd.start(kQuestionMs);
        m_handOvers.hide(m_splash.get());
    }

    void endQuestion() {
        m_probe.stop();
        m_handOvers.show(m_folderView.get());
        m_firstBar.start(kBarTickMs);
        m_handOvers.hide(m_question.get());
    }

    void growFirstBar() {
        if (m_firstBar.ticks() == 1) {
            m_handOvers.show(m_deleting.get());
            m_deletingPoll.start(kPollMs);
            m_clip.start(kClipFrameMs);
        }
        if (m_firstBar.ticks() == kFirstBarTicks) {
            m_firstBar.stop();
            m_secondBar.start(kBarTickMs);
        }
    }

    void growSecondBar() {
        if (m_secondBar.ticks() < kSecondBarTicks) {
            return;
        }
        m_secondBar.stop();
        m_deletionDone = true;
        m_handOvers.show(m_shutDown.get());
        m_shutDownEnd.start(kShutDownMs);
        m_focus.start(kFocusMs);
        // The dialog is the one active when the two appear.
        m_handOvers.show(m_blackScreen.get(), false);
        m_blackScreenPoll.start(kPollMs);
        m_blackScreenUntilKey.start(m_keys.blackScreenUntilKeyMs);
        m_handOvers.hide(m_folderView.get());
    }

    void pollDeleting() {
        if (m_deletionDone) {
            m_deletingPoll.stop();
            m_clip.stop();
            m_handOvers.hide(m_deleting.get());
        }
    }

    void pollBlackScreen() {
        if (!m_shutDownSignalled) {
            return;
        }
        m_blackScreenPoll.stop();
        m_shutDownEnd.stop();
        m_focus.stop();
        m_handOvers.hide(m_shutDown.get());
        m_blackScreen->setWindowOpacity(1);
        m_pause.start(kPauseBeforeTypingMs);
    }

    void type() {
        if (m_typing.ticks() < kLetterTicks) {
            return;
        }
        m_typing.stop();
        spin(m_keys.busyCpuMs);
        m_blink.start(kBlinkMs);
    }

    // The black screen's timers die with it, whatever stage it is at.
    void pressFirstKey() {
        for (Timer* timer : {&m_blackScreenPoll, &m_pause, &m_typing, &m_blink}) {
            timer->stop();
        }
        m_handOvers.show(m_page.get());
        m_keyGuard.start(kKeyGuardMs);
        m_pageUntilKey.start(m_keys.pageUntilKeyMs);
        m_handOvers.hide(m_blackScreen.get());
    }

    void pressSecondKey() {
        m_keyGuard.stop();
        m_handOvers.hide(m_page.get());
        QApplication::quit();
    }

    Keys m_keys;
    bench::FloorHandOvers m_handOvers;
    std::unique_ptr<QLabel> m_splash = dialog("Please Wait..", Qt::Tool, 193, 70);
    std::unique_ptr<QLabel> m_question = dialog("Confirm Folder Delete", Qt::Dialog, 371, 92);
    std::unique_ptr<QLabel> m_folderView = dialog("C:\\etc", Qt::Tool, 392, 293);
    std::unique_ptr<QLabel> m_deleting = dialog("Deleting...", Qt::Dialog, 331, 105);
    std::unique_ptr<QLabel> m_shutDown = dialog("Shut Down Windows", Qt::Dialog, 330, 184);
    std::unique_ptr<QLabel> m_blackScreen = wholeScreen(122.0 / 255);
    std::unique_ptr<QLabel> m_page = wholeScreen(1);
    bool m_deletionDone{false};
    bool m_shutDownSignalled{false};

    Timer m_splashEnd{true, [this] { endSplash(); }};
    Timer m_probe{true, [] {}};
    Timer m_questionEnd{true, [this] { endQuestion(); }};
    Timer m_firstBar{false, [this] { growFirstBar(); }};
    Timer m_secondBar{false, [this] { growSecondBar(); }};
    Timer m_deletingPoll{false, [this] { pollDeleting(); }};
    Timer m_clip{false, [] {}};
    Timer m_shutDownEnd{false, [this] { m_shutDownSignalled = true; }};
    Timer m_focus{false, [] {}};
    Timer m_blackScreenPoll{false, [this] { pollBlackScreen(); }};
    Timer m_pause{true, [this] { m_typing.start(kLetterMs); }};
    Timer m_typing{false, [this] { type(); }};
    Timer m_blink{false, [] {}};
    Timer m_blackScreenUntilKey{true, [this] { pressFirstKey(); }};
    Timer m_keyGuard{false, [] {}};
    Timer m_pageUntilKey{true, [this] { pressSecondKey(); }};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: scenario_floor BUSY_CPU_MS BLACK_SCREEN_UNTIL_KEY_MS PAGE_UNTIL_KEY_MS\n");
        return 2;
    }
    const Keys keys{std::atof(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
    // The program's own platform settings: the plain poll() event loop, and
    // repaints sent over the X connection.
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    Scenario scenario{keys};
    scenario.start();
    return QApplication::exec();
}
