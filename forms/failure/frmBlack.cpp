/*
 * Timer1 polls the hidden lblGame until the shutdown dialog writes "go". It then closes the
 * dialog, goes opaque and starts Timer4, whose single tick starts Timer2. Timer2 shows one step of
 * typingSteps per tick, keeping its position as text in mStep. After the last step it runs the
 * busy count and hands over to Timer3. Timer3 enables Text1, so only then can a key close the
 * screen and open frmAbt.
 */
#include "forms/failure/frmBlack.h"

#include "app/Terminate.h"
#include "forms/Centring.h"
#include "forms/awareness/frmAbt.h"
#include "forms/failure/BusyCount.h"
#include "forms/failure/frmShutDown.h"

using namespace forms;
using namespace Terminate;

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

// Each letter starts hidden and green. TabIndex runs backwards: Label1 gets 30 and Label26 gets 5.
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

// The three dots each get a null step before them, so the 26 letters give 29 steps, numbered 0 to
// 28.
std::vector<Label*> frmBlack::typingSteps() const {
    std::vector<Label*> steps;
    for (Label* letter : m_letters) {
        if (letter->Caption() == ".") {
            steps.push_back(nullptr);
        }
        steps.push_back(letter);
    }
    return steps;
}

void frmBlack::Form_Load() {
    mStep = "0";
    // Half see-through while the dialog is up; Timer1 raises it to 255 on the signal.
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
    // Stopping the poll keeps the sequence from running twice.
    Timer1.Interval = 0;
    Timer4.Interval = kWaitBeforeTypingMs;
}

void frmBlack::Timer4_Timer() {
    Timer2.Interval = kLetterMs;
    Timer4.Interval = 0;
}

void frmBlack::Timer2_Timer() {
    // Example: with mStep "0", Label1 is shown and mStep becomes "1". A null step shows nothing
    // for that tick, and step 28 shows the last dot. An mStep outside 0 to 28 matches no step, so
    // the tick does nothing.
    const std::vector<Label*> steps = typingSteps();
    const int lastStep = static_cast<int>(steps.size()) - 1;
    const double s = mStep.toDouble();
    for (int step = 0; step <= lastStep; ++step) {
        if (s != step) {
            continue;
        }
        if (Label* letter = steps[static_cast<std::size_t>(step)]; letter != nullptr) {
            letter->Visible = true;
        }
        if (step < lastStep) {
            mStep = QString::number(step + 1);
            return;
        }
        Timer2.Interval = 0;
        // This blocks the thread for as long as the count takes, before the prompt starts
        // blinking.
        countThroughText(50000);
        Timer3.Interval = kBlinkMs;
        return;
    }
}

void frmBlack::Timer3_Timer() {
    // Text1 starts disabled, so keys are ignored until the first blink.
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
