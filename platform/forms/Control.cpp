/*
 * Keeps each control's run-time placement and flags apart from its widget. build resets them to
 * the design and makes the widget on the form's host, release forgets it, and every property read
 * or write first loads the form through touch.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

namespace forms {

Control::Control(Container& container, const Placement& design)
    : Placed({design.Left, design.Top, design.Width, design.Height}),
      m_container(container),
      m_design(design),
      m_now(design) {
    container.adopt(this);
}

void Control::touch() const {
    form().ensureLoaded();
}

void Control::build() {
    // Each build starts from the design, so a reloaded form shows its controls as designed, not as
    // they were last left.
    m_now = m_design;
    box() = {m_design.Left, m_design.Top, m_design.Width, m_design.Height};
    restoreDesign();
    QWidget* parent = m_container.host();
    QWidget* created = create(parent);
    m_widget = created;
    if (created == nullptr) {
        return;  // a control without a window, such as a timer
    }
    applyGeometry();
    created->setEnabled(m_now.Enabled);
    showWidget(m_now.Visible);
}

void Control::release() {
    unhook();
    m_widget = nullptr;  // the form's window owns and deletes it
}

void Control::applyGeometry() {
    if (m_widget) {
        const TwipsBox& b = box();
        m_widget->setGeometry(Twips::toPixels(b.Left, b.Top, b.Width, b.Height));
    }
}

bool Control::visible() const {
    touch();
    return m_now.Visible;
}

void Control::setVisible(const bool& v) {
    touch();
    m_now.Visible = v;
    if (m_widget) {
        showWidget(v);
    }
}

void Control::showWidget(bool visible) {
    m_widget->setVisible(visible);
}

bool Control::enabled() const {
    touch();
    return m_now.Enabled;
}

void Control::setEnabled(const bool& v) {
    touch();
    m_now.Enabled = v;
    if (m_widget) {
        m_widget->setEnabled(v);
    }
    // Subclasses hear of every Enabled assignment, even one that leaves the value unchanged.
    enabledChanged();
}

}  // namespace forms
