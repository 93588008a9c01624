#include "forms/failure/frmBlack.h"

#include "app/Terminate.h"
#include "forms/Centring.h"
#include "forms/awareness/frmAbt.h"
#include "forms/failure/BusyCount.h"
#include "forms/failure/frmShutDown.h"

using namespace forms;
using namespace Terminate;

namespace {

// What each tick of the letter timer shows, by step: the number of the label
// made visible, 0 for the one-tick pause before each dot. Step 28, the last
// dot, also ends the typing.
constexpr std::array<int, 29> kLabelAtStep{1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                           21, 22, 23, 0,  24, 0,  25, 0,  26};
constexpr int kLastStep = 28;

}  // namespace

frmBlack::frmBlack()
    : Form({.Caption = "Form1",
            .BorderStyle = Border::None,
            .ClientWidth = 12000,
            .ClientHeight = 9000,
            .StartUpPosition = StartUp::CenterScreen,
            .State = WindowState::Maximized,
            .ShowInTaskbar = false,
            .BackColor = SysColor::WindowText,
            .MousePointer = Pointer::Custom,
            .MouseIcon = ":/pictures/pointer.ico"}),
      m_letters{&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,
                &Label8,  &Label9,  &Label10, &Label11, &Label12, &Label13, &Label14,
                &Label15, &Label16, &Label17, &Label18, &Label19, &Label20, &Label21,
                &Label22, &Label23, &Label24, &Label25, &Label26} {
    stackTopFirst({&Frame1, &Text1});
}

LabelDesign frmBlack::letter(int number, const char* caption, float left) {
    return {.Caption = caption,
            .Left = left,
            .Top = 0,
            .Width = 375,
            .Height = 735,
            .BackStyle = 0,
            .ForeColor = 0x0000FF00,
            .Font = {.Name = "MS Sans Serif", .Size = 24, .Bold = true},
            .Visible = false,
            .TabIndex = 31 - number};
}

void frmBlack::Form_Load() {
    mStep = "0";
    SetFormOpacity(*this, 122);
    frmMain.Top = centredOffset(Screen.Height(), frmMain.Height);
    frmMain.Left = centredOffset(Screen.Width(), frmMain.Width);
}

void frmBlack::Timer1_Timer() {
    const QString signal = lblGame.Caption;
    if (signal != "go") {
        return;
    }
    // auth first: without it the dialog's own unload handler refuses.
    frmShutDown->auth = true;
    Unload(frmShutDown);
    SetFormOpacity(*this, 255);
    KeepOnTop(hWnd());
    Timer1.Interval = 0;
    Timer4.Interval = 5000;
}

void frmBlack::Timer4_Timer() {
    Timer2.Interval = 150;
    Timer4.Interval = 0;
}

void frmBlack::Timer2_Timer() {
    const double s = mStep.toDouble();
    for (int step = 0; step <= kLastStep; ++step) {
        if (s != step) {
            continue;
        }
        if (const int label = kLabelAtStep[static_cast<std::size_t>(step)]; label != 0) {
            m_letters[static_cast<std::size_t>(label - 1)]->Visible = true;
        }
        if (step < kLastStep) {
            mStep = QString::number(step + 1);
            return;
        }
        Timer2.Interval = 0;
        countThroughText(50000);
        Timer3.Interval = 100;
        return;
    }
}

void frmBlack::Timer3_Timer() {
    Text1.Enabled = true;
    lblnxt.Visible = !lblnxt.Visible;
}

void frmBlack::Text1_KeyPress(int& KeyAscii) {
    (void)KeyAscii;
    Unload(*this);
    frmAbt->Show();
}

void frmBlack::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Closed while the shutdown dialog is still up, the screen takes the
    // dialog with it: left alone, the dialog's timeout would write its signal
    // into this form and so load it again, hidden, polling for ever.
    frmShutDown->auth = true;
    Unload(frmShutDown);
    frmAbt->Show();
}
