/*
 * Implements the push-button control. create() builds the Qt button from the design, and every
 * click goes through Runtime::dispatch, whether it comes from the mouse, from Enter on the form or
 * from an access key. The click handler is stored on the widget rather than captured from the
 * control, so unhook() can clear it and a widget that outlives the control stops calling form
 * code. The caption lives in the control and is copied to the widget only while one exists.
 */
#include "platform/forms/controls/CommandButton.h"

#include <QEvent>
#include <QPushButton>

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace forms {

class ButtonWidget final : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void()> onClick;

protected:
    // An access key presses the button at once, not after Qt's animated delay.
    bool event(QEvent* event) override {
        // Focus is set first, as a mouse press would set it. Returning true stops QPushButton's
        // own shortcut handling.
        if (event->type() == QEvent::Shortcut) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

// The letter that "&" marks in a caption ("&&" is a plain ampersand).
QChar accessKeyOf(const QString& caption) {
    // For "Save && E&xit", the pair at index 5 is skipped, and the "&" at index 9 yields 'X'. A
    // trailing "&", or a caption with no "&" at all, yields a null QChar.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] != '&') {
                return caption[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

CommandButton::CommandButton(Container& container, CommandButtonDesign design,
                             CommandButtonEvents events)
    : Control(container, placementOf(design)),
      m_design(std::move(design)),
      m_events(std::move(events)),
      m_caption(m_design.Caption) {
    if (m_design.Default) {
        // The default button is registered at construction, before any widget exists.
        form().setDefaultButton(this);
    }
}

QWidget* CommandButton::create(QWidget* parent) {
    m_button = new ButtonWidget(m_caption, parent);
    m_button->setFont(m_design.Font.toQFont());
    m_button->setDefault(m_design.Default);
    // With auto-default off, a focused button does not become the Enter target; only the design's
    // Default button is one.
    m_button->setAutoDefault(false);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->onClick = m_events.Click;
    ButtonWidget* button = m_button;
    // The lambda captures the widget, not the control, and copies onClick before dispatching it.
    // That way a handler which clears or replaces onClick does not destroy the function while it
    // is running.
    QObject::connect(m_button, &QPushButton::clicked, m_button, [button] {
        if (button->onClick) {
            auto click = button->onClick;
            Runtime::instance().dispatch(click);
        }
    });
    return m_button;
}

void CommandButton::unhook() {
    if (m_button != nullptr) {
        m_button->onClick = nullptr;
    }
    m_button = nullptr;
}

void CommandButton::pressByKey() {
    // Enter presses only a button the user could press: a disabled or hidden button is passed
    // over.
    if (m_button != nullptr && m_button->isEnabled() && m_button->isVisible()) {
        m_button->click();
    }
}

bool CommandButton::pressAccessKey(QChar letter) {
    // Both letters are compared in upper case, so 'x' matches the caption "E&xit".
    if (m_button == nullptr || !m_button->isEnabled() || !m_button->isVisible() ||
        accessKeyOf(m_caption) != letter.toUpper()) {
        return false;
    }
    m_button->setFocus(Qt::ShortcutFocusReason);
    m_button->click();
    return true;
}

QString CommandButton::caption() const {
    touch();
    return m_caption;
}

void CommandButton::setCaption(const QString& v) {
    touch();
    m_caption = v;
    if (m_button != nullptr) {
        m_button->setText(v);
    }
}

}  // namespace forms
