/*
 * Implements the text box on a QLineEdit subclass that passes key presses and key releases to the
 * form's KeyPress and KeyUp handlers before the edit sees them. keyAscii and virtualKeyCode turn
 * Qt keys into the classic character and virtual-key codes those handlers take. create copies the
 * handlers onto the widget and unhook clears them. After dispatch, the key methods test those
 * copies to tell whether the form went away.
 */
#include "platform/forms/controls/TextBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/forms/Runtime.h"

namespace forms {

class TextWidget final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void(int&)> onKeyPress;
    std::function<void(int&, int)> onKeyUp;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int ascii = keyAscii(event->key(), event->text());
        if (ascii != 0 && onKeyPress) {
            // The handler is called through a local copy because running it can lead to unhook,
            // which clears onKeyPress while it is still in use.
            auto handler = onKeyPress;
            Runtime::instance().dispatch([&] { handler(ascii); });
            if (ascii == 0 || !onKeyPress) {
                return;  // swallowed, or the form went away
            }
        }
        QLineEdit::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        // Auto-repeat releases are skipped, so a key held down raises KeyUp once.
        if (!event->isAutoRepeat() && onKeyUp) {
            int code = virtualKeyCode(event->key());
            // Shift bits are 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift gives 3.
            int shift = 0;
            if (event->modifiers() & Qt::ShiftModifier)
                shift |= 1;
            if (event->modifiers() & Qt::ControlModifier)
                shift |= 2;
            if (event->modifiers() & Qt::AltModifier)
                shift |= 4;
            auto handler = onKeyUp;
            Runtime::instance().dispatch([&] { handler(code, shift); });
            if (!onKeyUp) {
                return;
            }
        }
        QLineEdit::keyReleaseEvent(event);
    }
};

int keyAscii(int qtKey, const QString& text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter, Escape and Backspace get their control codes whatever text Qt supplied.
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        default:
            break;
    }
    if (text.isEmpty()) {
        return 0;
    }
    const char16_t c = text.at(0).unicode();
    // Ctrl+A arrives as text U+0001 and returns 1. Tab (9) is excluded here so that it reaches the
    // Tab check below.
    if (c < 32 && c != 9) {
        return c;  // control characters typed with Ctrl
    }
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) {
        return 0;  // Tab moves the focus
    }
    // Codes up to 255 pass through, so é gives 233, while anything above, such as €, becomes '?'.
    return c < 256 ? c : '?';
}

int virtualKeyCode(int qtKey) {
    // The Qt codes for letters and digits equal their ASCII values, which are also the classic
    // codes, so Key_A gives 65.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    // Function keys count up from 112: F1 gives 112 and F5 gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

TextBox::TextBox(Container& container, TextBoxDesign design, TextBoxEvents events)
    : Control(container, placementOf(design)),
      m_design(std::move(design)),
      m_events(std::move(events)) {}

QWidget* TextBox::create(QWidget* parent) {
    m_edit = new TextWidget(m_design.Text, parent);
    m_edit->setFont(m_design.Font.toQFont());
    // The widget gets copies of the handlers, so unhook must clear those copies for key events to
    // stop reaching the form.
    m_edit->onKeyPress = m_events.KeyPress;
    m_edit->onKeyUp = m_events.KeyUp;
    return m_edit;
}

void TextBox::unhook() {
    if (m_edit != nullptr) {
        m_edit->onKeyPress = nullptr;
        m_edit->onKeyUp = nullptr;
    }
    m_edit = nullptr;
}

void TextBox::enabledChanged() {
    // The one control that can take the focus gets the keys of its active form.
    if (m_edit == nullptr || !m_edit->isEnabled()) {
        return;
    }
    QWidget* window = m_edit->window();
    QWidget* focus = window->focusWidget();
    // Focus moves here only when no useful widget holds it: there is no focus widget, the window
    // itself has it, or it is disabled. An enabled control that already has focus keeps it.
    if (focus == nullptr || focus == window || !focus->isEnabled()) {
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

QString TextBox::text() const {
    touch();
    // Before create or after unhook, reading returns the design text, and setText has no effect.
    return m_edit != nullptr ? m_edit->text() : m_design.Text;
}

void TextBox::setText(const QString& v) {
    touch();
    if (m_edit != nullptr) {
        m_edit->setText(v);
    }
}

}  // namespace forms
