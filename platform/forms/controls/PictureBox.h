#pragma once

#include "platform/forms/Colour.h"
#include "platform/forms/Control.h"

namespace forms {

class PictureWidget;

struct PictureBoxDesign {
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    int BorderStyle{1};  // 1: the sunken client edge
    OleColor BackColor{SysColor::ButtonFace};
    OleColor ForeColor{SysColor::ButtonText};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

// A drawing surface with a window of its own, whose handle can parent a child
// window; child coordinates are relative to its client area, inside the border.
class PictureBox final : public Control {
public:
    PictureBox(Container& container, PictureBoxDesign design);

    win32::HWND hWnd();
    // Clears the drawing surface to the back colour.
    void Cls();

    QString className() const override { return "FormsPictureBox"; }

protected:
    QWidget* create(QWidget* parent) override;
    void unhook() override { m_picture = nullptr; }

private:
    PictureBoxDesign m_design;
    PictureWidget* m_picture{nullptr};
};

}  // namespace forms
