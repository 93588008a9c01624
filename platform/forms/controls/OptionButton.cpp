/*
 * Builds the Qt radio button behind an option and forwards its clicks to the runtime while the
 * control is hooked. Value is read and written through that widget, which the control holds only
 * between create and unhook.
 */
#include "platform/forms/controls/OptionButton.h"

#include <QRadioButton>

#include "platform/forms/Runtime.h"

namespace forms {

OptionButton::OptionButton(Container& container, OptionButtonDesign design,
                           OptionButtonEvents events)
    : Control(container, placementOf(design)),
      m_design(std::move(design)),
      m_events(std::move(events)) {}

QWidget* OptionButton::create(QWidget* parent) {
    m_radio = new QRadioButton(m_design.Caption, parent);
    m_radio->setFont(m_design.Font.toQFont());
    m_radio->setChecked(m_design.Value);
    m_hooked = true;
    // The m_hooked check drops clicks that arrive after unhook, when the handler's form may be
    // gone.
    QObject::connect(m_radio, &QRadioButton::clicked, m_radio, [this] {
        if (m_hooked && m_events.Click) {
            Runtime::instance().dispatch(m_events.Click);
        }
    });
    return m_radio;
}

void OptionButton::unhook() {
    m_hooked = false;
    m_radio = nullptr;
}

bool OptionButton::value() const {
    touch();
    // With no widget, Value reads false, not the designed Value.
    return m_radio != nullptr && m_radio->isChecked();
}

void OptionButton::setValue(const bool& v) {
    touch();
    if (m_radio != nullptr) {
        // Without a widget the new value is dropped, not stored.
        m_radio->setChecked(v);
    }
}

}  // namespace forms
