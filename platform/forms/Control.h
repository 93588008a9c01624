#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/forms/Placed.h"
#include "platform/forms/Property.h"
#include "platform/win32/Types.h"

namespace forms {

class Form;
class Control;

// What holds controls: a form, or a frame whose children are placed relative to it.
class Container {
public:
    virtual ~Container() = default;
    virtual Form& form() = 0;
    // The widget that the children's widgets live in while the form is loaded.
    virtual QWidget* host() const = 0;

    const std::vector<Control*>& children() const { return m_children; }
    void adopt(Control* child) { m_children.push_back(child); }

private:
    std::vector<Control*> m_children;
};

// Position, size and the settings every visible control shares, in twips.
struct Placement {
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
    bool Visible{true};
    bool Enabled{true};
    int TabIndex{0};
};

// The placement in a control's design, which names these fields as the
// classic control tables do; a control that takes no focus has no TabIndex.
template <typename Design>
Placement placementOf(const Design& design) {
    Placement placement{design.Left,    design.Top, design.Width, design.Height, design.Visible,
                        design.Enabled, 0};
    if constexpr (requires { design.TabIndex; }) {
        placement.TabIndex = design.TabIndex;
    }
    return placement;
}

// A control of a form: its run-time state lives here, its window only while the
// form is loaded. Using a property of a control of an unloaded form loads it.
class Control : public Placed {
    // Declared ahead of the properties that name them.
    bool visible() const;
    void setVisible(const bool& v);
    bool enabled() const;
    void setEnabled(const bool& v);

public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() override = default;

    Property<Control, bool, &Control::visible, &Control::setVisible> Visible{this};
    Property<Control, bool, &Control::enabled, &Control::setEnabled> Enabled{this};

    Form& form() const { return m_container.form(); }
    Container& container() const { return m_container; }
    QWidget* widget() const { return m_widget; }
    int tabIndex() const { return m_design.TabIndex; }
    // The runtime's window class name of this kind of control.
    virtual QString className() const = 0;
    // Whether the control can hold the keyboard focus at all.
    virtual bool takesFocus() const { return false; }
    // Alt and a letter: the control whose caption marks that letter with "&"
    // is pressed. True when this control took it.
    virtual bool pressAccessKey(QChar letter) {
        (void)letter;
        return false;
    }

    // Built by the form as it loads, dropped as it unloads; started once the
    // whole form is built (timers begin to count then).
    void build();
    virtual void start() {}
    void release();

protected:
    Control(Container& container, const Placement& design);

    virtual QWidget* create(QWidget* parent) = 0;
    // The run-time state goes back to the design at every load.
    virtual void restoreDesign() {}
    // The widget is going: cut every path from it back to form code.
    virtual void unhook() {}
    virtual void enabledChanged() {}
    // Puts the control's visibility on its widget.
    virtual void showWidget(bool visible);
    // Loads the form first if it is not loaded: every property access does.
    void touch() const;
    void applyGeometry() override;

private:
    void beforeGeometryUse() override { touch(); }

    Container& m_container;
    Placement m_design;
    Placement m_now;
    QPointer<QWidget> m_widget;
};

}  // namespace forms
