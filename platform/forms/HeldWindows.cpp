#include "platform/forms/HeldWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/FirstFrames.h"
#include "platform/x11/ManagedWindow.h"

namespace forms {

namespace {

constexpr auto kObjectName = "formsHeldWindows";
// While a compositor is on its way to the new window, how often to look
// whether it still is.
constexpr int kLookAgainMs = 50;

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

class HeldWindows : public QObject {
public:
    explicit HeldWindows(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
    }

    void hold(QWidget* window) {
        x11::passInputThrough(window);
        if (m_held.empty()) {
            // Keys may still reach it until the next screen has the focus.
            QCoreApplication::instance()->installEventFilter(this);
        }
        m_held.emplace_back(window);
        x11::stackBeneathNewWindows(window);
        QElapsedTimer since;
        since.start();
        releaseAfter(window, kMostHeldMs, since);
        x11::whenFirstFramesShown(this, [this] { releaseAll(); });
    }

    void releaseAll() {
        while (!m_held.empty()) {
            release(QPointer<QWidget>(m_held.front()));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isInput(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        return std::find(m_held.begin(), m_held.end(), window) != m_held.end();
    }

private:
    void releaseAfter(QPointer<QWidget> window, int ms, QElapsedTimer since) {
        QTimer::singleShot(ms, this, [this, window, since] {
            // Counted from the last window shown, or mapped by its manager
            // if that came later: a program held up between showing the new
            // screen's windows, or a manager slow to take them on (a busy
            // machine), would otherwise let the old one go before the new
            // one could paint.
            const qint64 sinceShow = x11::msSinceLastShow();
            if (sinceShow >= 0 && sinceShow < kMostHeldMs &&
                since.elapsed() < x11::kMostAwaitedMs) {
                releaseAfter(window, static_cast<int>(kMostHeldMs - sinceShow), since);
                return;
            }
            if (since.elapsed() < x11::kMostAwaitedMs && x11::firstFramesUnderway(heldIds())) {
                releaseAfter(window, kLookAgainMs, since);
                return;
            }
            release(window);
        });
    }

    std::vector<x11::WindowId> heldIds() const {
        std::vector<x11::WindowId> ids;
        for (const QPointer<QWidget>& window : m_held) {
            if (!window.isNull() && window->windowHandle() != nullptr) {
                ids.push_back(static_cast<x11::WindowId>(window->windowHandle()->winId()));
            }
        }
        return ids;
    }

    void release(QPointer<QWidget> window) {
        const auto it = std::find(m_held.begin(), m_held.end(), window);
        if (it == m_held.end()) {
            return;
        }
        m_held.erase(it);
        if (!window.isNull()) {
            x11::hideAtOnce(window);
            window->deleteLater();
            x11::reassertActivation();
        }
        if (m_held.empty()) {
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }

    std::vector<QPointer<QWidget>> m_held;
};

}  // namespace

void letWindowGo(QWidget* window) {
    if (!x11::firstFramesPending()) {
        // Nothing new is on its way to the screen (or there is no X): the
        // window goes with the round's other requests.
        window->hide();
        // A handler may still be running inside this window's event: the
        // window goes when control is back in the event loop.
        window->deleteLater();
        return;
    }
    auto* held = x11::applicationChild<HeldWindows>(kObjectName);
    if (held == nullptr) {
        held = new HeldWindows(QCoreApplication::instance());
    }
    held->hold(window);
}

void dropHeldWindows() {
    if (auto* held = x11::applicationChild<HeldWindows>(kObjectName)) {
        held->releaseAll();
    }
}

}  // namespace forms
