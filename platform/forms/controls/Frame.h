#pragma once

#include <QString>

#include "platform/forms/Colour.h"
#include "platform/forms/Control.h"
#include "platform/forms/Font.h"

namespace forms {

class FrameWidget;

struct FrameDesign {
    QString Caption{};
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    int BorderStyle{1};  // 0: a plain rectangle in BackColor
    OleColor BackColor{SysColor::ButtonFace};
    bool CustomPointer{false};  // MousePointer 99 with the form's MouseIcon
    forms::Font Font{forms::Font::defaultFont()};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

// A frame holds controls placed relative to it. With a border it draws the
// etched rectangle with its caption; without one, a plain rectangle.
class Frame final : public Control, public Container {
public:
    Frame(Container& container, FrameDesign design);

    Form& form() override { return Control::container().form(); }
    QWidget* host() const override;
    QString className() const override { return "FormsFrame"; }

protected:
    QWidget* create(QWidget* parent) override;
    void unhook() override { m_frame = nullptr; }

private:
    FrameDesign m_design;
    FrameWidget* m_frame{nullptr};
};

}  // namespace forms
