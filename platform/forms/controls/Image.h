#pragma once

#include <QString>

#include "platform/forms/Control.h"

namespace forms {

class ImageWidget;

struct ImageDesign {
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    QString Picture{};  // a resource path such as ":/pictures/virus.gif"
    bool Stretch{false};
    bool Visible{true};
    bool Enabled{true};
};

// A picture without a window of its own: transparent parts show its container.
// Stretched it fills the control; otherwise it is drawn at its own size.
class Image final : public Control {
public:
    Image(Container& container, ImageDesign design);

    QString className() const override { return "FormsImage"; }

protected:
    QWidget* create(QWidget* parent) override;

private:
    ImageDesign m_design;
};

}  // namespace forms
