#pragma once

#include <QString>
#include <functional>

#include "platform/forms/Control.h"
#include "platform/forms/Font.h"

namespace forms {

class TextWidget;

struct TextBoxDesign {
    QString Text{};
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    forms::Font Font{forms::Font::defaultFont()};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

struct TextBoxEvents {
    // A key that produces a character; setting KeyAscii to 0 swallows it.
    std::function<void(int& KeyAscii)> KeyPress{};
    // The release of any key: its virtual-key code and the shift state.
    std::function<void(int& KeyCode, int Shift)> KeyUp{};
};

class TextBox final : public Control {
    QString text() const;
    void setText(const QString& v);

public:
    TextBox(Container& container, TextBoxDesign design, TextBoxEvents events = {});

    Property<TextBox, QString, &TextBox::text, &TextBox::setText> Text{this};

    QString className() const override { return "FormsTextBox"; }
    bool takesFocus() const override { return true; }

protected:
    QWidget* create(QWidget* parent) override;
    void unhook() override;
    void enabledChanged() override;

private:
    TextBoxDesign m_design;
    TextBoxEvents m_events;
    TextWidget* m_edit{nullptr};
};

// The classic virtual-key code of a Qt key, 0 where there is none.
int virtualKeyCode(int qtKey);
// The character code a key produces, 0 where it produces none.
int keyAscii(int qtKey, const QString& text);

}  // namespace forms
