#include "platform/x11/ScreenCovers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <algorithm>

#include "platform/x11/CoverPlan.h"
#include "platform/x11/ManagedWindow.h"
#include "platform/x11/Translucency.h"

namespace x11 {

namespace {

class CoverWindow final : public QWidget {
public:
    CoverWindow(QScreen* screen, const QColor& colour)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Named after the program, as nothing of the form's is on it.
        setWindowTitle(QCoreApplication::applicationName());
        setAutoFillBackground(true);
        setColour(colour);
        setScreen(screen);
        fit(screen->geometry());
        ManagedWindow& state = ManagedWindow::of(this);
        state.keepOffTaskbar();
        state.coverWholeMonitor();
    }

    void setColour(const QColor& colour) {
        QPalette shade = palette();
        shade.setColor(QPalette::Window, colour);
        setPalette(shade);
    }

    // Its size is fixed, so that a window manager cannot make it any other.
    void fit(const QRect& monitor) {
        setFixedSize(monitor.size());
        move(monitor.topLeft());
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

    void changeEvent(QEvent* event) override {
        // Without a taskbar button, nobody could bring it back from an icon.
        if (event->type() == QEvent::WindowStateChange && isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
        QWidget::changeEvent(event);
    }
};

MonitorKey keyOf(const QScreen* screen) {
    return reinterpret_cast<MonitorKey>(screen);
}

}  // namespace

ScreenCovers::ScreenCovers(QWidget* topLevel) : WindowChild(topLevel) {
    auto* application = qGuiApp;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        followMonitors();
    });
    // Sent once the screen has left the list, before Qt moves the windows on
    // it to the primary one: its cover goes first.
    connect(application, &QGuiApplication::screenRemoved, this, &ScreenCovers::followMonitors);
    connect(application, &QGuiApplication::primaryScreenChanged, this,
            &ScreenCovers::followMonitors);
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
}

ScreenCovers::~ScreenCovers() {
    hideCovers();
}

void ScreenCovers::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenCovers::followMonitors);
}

void ScreenCovers::setColour(const QColor& colour) {
    m_colour = colour;
    for (const Cover& cover : m_covers) {
        static_cast<CoverWindow*>(cover.window.get())->setColour(colour);
    }
}

void ScreenCovers::followKeptAbove(bool above) {
    for (const Cover& cover : m_covers) {
        ManagedWindow::of(cover.window.get()).setKeptAbove(above);
    }
}

void ScreenCovers::followAlpha(int alpha) {
    for (const Cover& cover : m_covers) {
        Translucency::of(cover.window.get()).setAlpha(alpha);
    }
}

void ScreenCovers::showCovers() {
    hideCovers();
    if (!m_window->isVisible()) {
        return;
    }
    m_shown = true;
    followMonitors();
}

void ScreenCovers::followMonitors() {
    if (!m_shown) {
        return;
    }
    std::vector<MonitorArea> covered;
    for (const Cover& cover : m_covers) {
        covered.push_back({keyOf(cover.screen.data()), cover.area});
    }
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back({keyOf(screen), screen->geometry()});
    }
    const CoverChanges changes =
        planCovers(covered, monitors, keyOf(QGuiApplication::primaryScreen()));
    for (const MonitorKey key : changes.drop) {
        const auto gone = std::find_if(m_covers.begin(), m_covers.end(), [key](const Cover& c) {
            return keyOf(c.screen.data()) == key;
        });
        hideAtOnce(gone->window.get());
        m_covers.erase(gone);
    }
    for (const MonitorArea& moved : changes.refit) {
        for (Cover& cover : m_covers) {
            if (keyOf(cover.screen.data()) == moved.key) {
                cover.area = moved.geometry;
                // What lies there now is what a cover without a compositor dims.
                Translucency::of(cover.window.get()).aboutToCover(moved.geometry);
                static_cast<CoverWindow*>(cover.window.get())->fit(moved.geometry);
            }
        }
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        const bool wanted =
            std::any_of(changes.add.begin(), changes.add.end(),
                        [screen](const MonitorArea& area) { return area.key == keyOf(screen); });
        if (wanted) {
            addCover(screen);
        }
    }
}

void ScreenCovers::addCover(QScreen* screen) {
    auto cover = std::make_unique<CoverWindow>(screen, m_colour);
    // Above with the form when it is; a cover takes no focus (it is made
    // not to accept any), so the form's own window keeps it.
    ManagedWindow::of(cover.get()).setKeptAbove(ManagedWindow::isKeptAbove(m_window));
    Translucency::of(cover.get()).setAlpha(Translucency::alphaOf(m_window));
    cover->show();
    m_covers.push_back({screen, screen->geometry(), std::move(cover)});
}

void ScreenCovers::hideCovers() {
    m_shown = false;
    for (const Cover& cover : m_covers) {
        hideAtOnce(cover.window.get());
    }
    m_covers.clear();
}

bool ScreenCovers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            // After the window's own map: the covers must not hold it back.
            QMetaObject::invokeMethod(this, &ScreenCovers::showCovers, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            hideCovers();
        }
    }
    return false;
}

}  // namespace x11
