#include "platform/forms/KeyWaitFocus.h"

#include <QApplication>
#include <QEvent>

#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Runtime.h"
#include "platform/x11/ManagedWindow.h"

namespace forms {

KeyWaitFocus::KeyWaitFocus(Form& form, FormWindow* window) : m_form{form}, m_window{window} {
    window->installEventFilter(this);
}

KeyWaitFocus::~KeyWaitFocus() {
    stop();
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

bool KeyWaitFocus::eventFilter(QObject* watched, QEvent* event) {
    // Counted from the loss, and only for a page kept above the others: the
    // black screen lies behind the shutdown dialog, which has the focus then.
    if (watched == m_window && event->type() == QEvent::ActivationChange && m_timer == 0 &&
        !m_window->isActiveWindow() && x11::ManagedWindow::isKeptAbove(m_window)) {
        m_timer = Runtime::instance().clock().start(kReclaimMs, [this] { tick(); });
    }
    return false;
}

void KeyWaitFocus::tick() {
    if (!m_window || m_window->isActiveWindow()) {
        stop();
        return;
    }
    if (waitsForAKey() && isTopmostScreen() && QApplication::activeModalWidget() == nullptr) {
        m_window->bringToFront();
    }
}

bool KeyWaitFocus::waitsForAKey() const {
    return m_form.isLoaded() && m_form.soleFocusableControl() != nullptr;
}

// Kept above, and no other window of the program kept above beside it.
bool KeyWaitFocus::isTopmostScreen() const {
    if (!m_window->isVisible() || !x11::ManagedWindow::isKeptAbove(m_window)) {
        return false;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != m_window && other->isVisible() && qobject_cast<const FormWindow*>(other) &&
            x11::ManagedWindow::isKeptAbove(other)) {
            return false;
        }
    }
    return true;
}

void KeyWaitFocus::stop() {
    if (m_timer != 0) {
        Runtime::instance().clock().stop(m_timer);
        m_timer = 0;
    }
}

}  // namespace forms
