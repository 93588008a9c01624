/*
 * Declares the option button control: its design settings, its Click event, and a Value property
 * bound to private accessors that work on the radio widget. The declared fields keep the widget
 * pointer and a hooked flag, which the click connection checks.
 */
#pragma once

#include <QString>
#include <functional>

#include "platform/forms/Control.h"
#include "platform/forms/Font.h"

class QRadioButton;

namespace forms {

struct OptionButtonDesign {
    QString Caption{};
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    // This is the checked state given to the radio button when create builds it.
    bool Value{false};
    forms::Font Font{forms::Font::defaultFont()};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

struct OptionButtonEvents {
    std::function<void()> Click{};
};

// A round choice; the options of one container exclude each other.
class OptionButton final : public Control {
    // These accessors are private and are reached only through the Value property.
    bool value() const;
    void setValue(const bool& v);

public:
    OptionButton(Container& container, OptionButtonDesign design, OptionButtonEvents events = {});

    Property<OptionButton, bool, &OptionButton::value, &OptionButton::setValue> Value{this};

    QString className() const override { return "FormsOptionButton"; }
    bool takesFocus() const override { return true; }

protected:
    QWidget* create(QWidget* parent) override;
    void unhook() override;

private:
    OptionButtonDesign m_design;
    OptionButtonEvents m_events;
    QRadioButton* m_radio{nullptr};
    // Set by create and cleared by unhook; the click lambda tests it before it dispatches Click.
    bool m_hooked{false};
};

}  // namespace forms
