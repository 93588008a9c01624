#pragma once

#include <QString>
#include <functional>

#include "platform/forms/Control.h"
#include "platform/forms/Font.h"

namespace forms {

class ButtonWidget;

struct CommandButtonDesign {
    QString Caption{};
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    bool Default{false};  // Enter presses it when no other button has the focus
    forms::Font Font{forms::Font::defaultFont()};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

struct CommandButtonEvents {
    std::function<void()> Click{};
};

// A push button; "&" in the caption makes the next letter its access key.
class CommandButton final : public Control {
    QString caption() const;
    void setCaption(const QString& v);

public:
    CommandButton(Container& container, CommandButtonDesign design,
                  CommandButtonEvents events = {});

    Property<CommandButton, QString, &CommandButton::caption, &CommandButton::setCaption> Caption{
        this};

    QString className() const override { return "FormsCommandButton"; }
    bool takesFocus() const override { return true; }

    // Enter on the form: the default button is pressed.
    void pressByKey();
    bool pressAccessKey(QChar letter) override;

protected:
    QWidget* create(QWidget* parent) override;
    void restoreDesign() override { m_caption = m_design.Caption; }
    void unhook() override;

private:
    CommandButtonDesign m_design;
    CommandButtonEvents m_events;
    QString m_caption;
    ButtonWidget* m_button{nullptr};
};

}  // namespace forms
