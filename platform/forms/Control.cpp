#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

namespace forms {

Control::Control(Container& container, const Placement& design)
    : m_container(container), m_design(design), m_now(design) {
    container.adopt(this);
}

void Control::touch() const {
    form().ensureLoaded();
}

void Control::build() {
    m_now = m_design;
    restoreDesign();
    QWidget* parent = m_container.host();
    QWidget* created = create(parent);
    m_widget = created;
    if (created == nullptr) {
        return;  // a control without a window, such as a timer
    }
    applyGeometry();
    created->setEnabled(m_now.Enabled);
    created->setVisible(m_now.Visible);
}

void Control::release() {
    unhook();
    m_widget = nullptr;  // the form's window owns and deletes it
}

void Control::applyGeometry() {
    if (m_widget) {
        m_widget->setGeometry(Twips::toPixels(m_now.Left, m_now.Top, m_now.Width, m_now.Height));
    }
}

float Control::left() const {
    touch();
    return m_now.Left;
}

void Control::setLeft(const float& v) {
    touch();
    m_now.Left = v;
    applyGeometry();
}

float Control::top() const {
    touch();
    return m_now.Top;
}

void Control::setTop(const float& v) {
    touch();
    m_now.Top = v;
    applyGeometry();
}

float Control::width() const {
    touch();
    return m_now.Width;
}

void Control::setWidth(const float& v) {
    touch();
    m_now.Width = v;
    applyGeometry();
}

float Control::height() const {
    touch();
    return m_now.Height;
}

void Control::setHeight(const float& v) {
    touch();
    m_now.Height = v;
    applyGeometry();
}

bool Control::visible() const {
    touch();
    return m_now.Visible;
}

void Control::setVisible(const bool& v) {
    touch();
    m_now.Visible = v;
    if (m_widget) {
        m_widget->setVisible(v);
    }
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
    enabledChanged();
}

}  // namespace forms
