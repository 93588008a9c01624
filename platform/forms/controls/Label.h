/*
 * Declares the label control. A LabelDesign holds the settings it is built from, and LabelEvents
 * holds its Click handler. The public Caption and ForeColor properties route reads and writes
 * through private accessors, while m_caption and m_foreColor hold the live values beside the
 * stored design copy.
 */
#pragma once

#include <QString>
#include <functional>

#include "platform/forms/Colour.h"
#include "platform/forms/Control.h"
#include "platform/forms/Font.h"

namespace forms {

class LabelWidget;

struct LabelDesign {
    QString Caption{};
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    int Alignment{0};  // 0 left, 1 right, 2 centre
    int BackStyle{1};  // 0 transparent, 1 opaque
    OleColor BackColor{SysColor::ButtonFace};
    OleColor ForeColor{SysColor::ButtonText};
    forms::Font Font{forms::Font::defaultFont()};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

struct LabelEvents {
    std::function<void()> Click{};
};

// Text that wraps at word boundaries within the label's width.
class Label final : public Control {
    // These accessors are private, so outside code reaches them only through the Caption and
    // ForeColor properties declared below.
    QString caption() const;
    void setCaption(const QString& v);
    OleColor foreColor() const;
    void setForeColor(const OleColor& v);

public:
    Label(Container& container, LabelDesign design, LabelEvents events = {});

    // The Property template is bound to this instance, so assigning Label::Caption calls
    // setCaption and reading it calls caption().
    Property<Label, QString, &Label::caption, &Label::setCaption> Caption{this};
    Property<Label, OleColor, &Label::foreColor, &Label::setForeColor> ForeColor{this};

    QString className() const override { return "FormsLabel"; }
    // The settings it was designed with, readable without loading its form.
    const LabelDesign& design() const { return m_design; }

protected:
    QWidget* create(QWidget* parent) override;
    void restoreDesign() override;
    void unhook() override;
    void showWidget(bool visible) override;

private:
    void applyLook();

    // The stored copy of the design stays separate from m_caption and m_foreColor, so design()
    // keeps returning the designed values after the properties change.
    LabelDesign m_design;
    LabelEvents m_events;
    QString m_caption;
    OleColor m_foreColor;
    // Starts null, before any widget is created.
    LabelWidget* m_label{nullptr};
};

}  // namespace forms
