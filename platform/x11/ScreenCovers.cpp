#include "platform/x11/ScreenCovers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/x11/Translucency.h"
#include "platform/x11/WindowState.h"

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
        setGeometry(screen->geometry());
        setFixedSize(screen->geometry().size());
        WindowState& state = WindowState::of(this);
        state.keepOffTaskbar();
        state.coverWholeMonitor();
    }

    void setColour(const QColor& colour) {
        QPalette shade = palette();
        shade.setColor(QPalette::Window, colour);
        setPalette(shade);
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

}  // namespace

ScreenCovers::ScreenCovers(QWidget* topLevel) : WindowChild(topLevel) {}

ScreenCovers::~ScreenCovers() {
    hideCovers();
}

void ScreenCovers::setColour(const QColor& colour) {
    m_colour = colour;
    for (const auto& cover : m_covers) {
        static_cast<CoverWindow*>(cover.get())->setColour(colour);
    }
}

void ScreenCovers::followKeptAbove(bool above) {
    for (const auto& cover : m_covers) {
        WindowState::of(cover.get()).setKeptAbove(above);
    }
}

void ScreenCovers::followAlpha(int alpha) {
    for (const auto& cover : m_covers) {
        Translucency::of(cover.get()).setAlpha(alpha);
    }
}

void ScreenCovers::showCovers() {
    hideCovers();
    if (!m_window->isVisible()) {
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary) {
            continue;
        }
        auto cover = std::make_unique<CoverWindow>(screen, m_colour);
        // Above with the form when it is; a cover takes no focus (it is made
        // not to accept any), so the form's own window keeps it.
        WindowState::of(cover.get()).setKeptAbove(WindowState::isKeptAbove(m_window));
        Translucency::of(cover.get()).setAlpha(Translucency::alphaOf(m_window));
        cover->show();
        m_covers.push_back(std::move(cover));
    }
}

void ScreenCovers::hideCovers() {
    for (const auto& cover : m_covers) {
        hideAtOnce(cover.get());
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
