#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/forms/Colour.h"
#include "platform/forms/Control.h"
#include "platform/forms/Font.h"
#include "platform/forms/Property.h"
#include "platform/win32/Types.h"

namespace forms {

class FormWindow;
class CommandButton;
class KeyWaitFocus;
class PrimaryMonitorFollow;

enum class Border { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4 };
enum class StartUp { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class Pointer { Default = 0, Custom = 99 };

// Why a form is being unloaded, as Form_QueryUnload is told.
enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

// The window settings of a form as its design gives them. Sizes are the client
// area's, in twips; ClientLeft/ClientTop place it when StartUp is Manual.
struct FormDesign {
    QString Caption{};
    Border BorderStyle{Border::Sizable};
    float ClientLeft{0};
    float ClientTop{0};
    float ClientWidth{0};
    float ClientHeight{0};
    StartUp StartUpPosition{StartUp::WindowsDefault};
    WindowState State{WindowState::Normal};
    bool ShowInTaskbar{true};
    bool MinButton{true};
    bool MaxButton{true};
    QString Icon{};
    OleColor BackColor{SysColor::ButtonFace};
    Pointer MousePointer{Pointer::Default};
    QString MouseIcon{};
    forms::Font Font{forms::Font::defaultFont()};
};

// A form: one top-level window with its controls, timers and event handlers.
// Its instance outlives its window: unloading destroys the window, controls'
// windows and timers, and a later use loads it afresh from its design.
class Form : public Container, public Placed {
    QString caption() const;
    void setCaption(const QString& v);
    bool visible() const;
    void setVisible(const bool& v);
    bool enabled() const;
    void setEnabled(const bool& v);

public:
    explicit Form(FormDesign design);
    ~Form() override;

    Property<Form, QString, &Form::caption, &Form::setCaption> Caption{this};
    Property<Form, bool, &Form::visible, &Form::setVisible> Visible{this};
    Property<Form, bool, &Form::enabled, &Form::setEnabled> Enabled{this};

    // Loads the form if needed and shows it, modeless.
    void Show();
    // Makes the visible form the active window.
    void SetFocus();
    // The native handle of the loaded form's window (loads it if needed).
    win32::HWND hWnd();

    bool isLoaded() const { return m_loaded; }
    const FormDesign& design() const { return m_design; }

    // The runtime's side: loading on demand and the unload sequence.
    void ensureLoaded();
    // Builds the window of a form that is not loaded, hidden, so that its
    // load and first show later cost little. No form code runs.
    void prepareWindow();
    // Runs Form_QueryUnload and Form_Unload; true when the form went away.
    bool unload(UnloadMode mode);
    // Drops the window, controls and timers without any event: the end of the
    // program after an untrapped error, or of a test.
    void discard();

    Form& form() override { return *this; }
    QWidget* host() const override;
    FormWindow* window() const;

    // Maximised without a border: the page covers the screen.
    bool isFullScreenPage() const;
    // Keys typed on the form outside any control go to its one focusable
    // control, when there is exactly one that is enabled.
    Control* soleFocusableControl() const;
    CommandButton* defaultButton() const;
    // Alt and a letter presses the control whose caption marks that letter.
    bool pressAccessKey(QChar letter);
    void setDefaultButton(CommandButton* button) { m_defaultButton = button; }

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    // The design's stacking of sibling controls, topmost first; without it,
    // later controls lie above earlier ones.
    void stackTopFirst(std::initializer_list<Control*> controls);

private:
    // The window's pixels are the truth when someone else moved or sized it;
    // otherwise the box keeps the fractions the program set.
    void beforeGeometryUse() override;
    void applyGeometry() override;
    void buildWindow();
    void load();
    void destroyWindow();
    void placeAtFirstShow();
    std::vector<Control*> allControls() const;

    FormDesign m_design;
    QString m_caption;
    bool m_loaded{false};
    bool m_loading{false};
    bool m_unloading{false};
    bool m_placed{false};
    QPointer<FormWindow> m_window;
    std::unique_ptr<KeyWaitFocus> m_keyWaitFocus;
    std::unique_ptr<PrimaryMonitorFollow> m_monitorFollow;
    std::vector<Control*> m_stackTopFirst;
    CommandButton* m_defaultButton{nullptr};
};

// Unloads a form: what the statement `Unload frmX` does.
void Unload(Form& form);

}  // namespace forms
