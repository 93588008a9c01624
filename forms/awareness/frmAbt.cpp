#include "forms/awareness/frmAbt.h"

#include "app/Terminate.h"
#include "forms/Centring.h"

using namespace forms;
using namespace Terminate;

frmAbt::frmAbt()
    : Form({.Caption = "Form1",
            .BorderStyle = Border::None,
            .ClientWidth = 12000,
            .ClientHeight = 9000,
            .StartUpPosition = StartUp::CenterScreen,
            .State = WindowState::Maximized,
            .ShowInTaskbar = false,
            .BackColor = 0,
            .MousePointer = Pointer::Custom,
            .MouseIcon = ":/pictures/pointer.ico"}) {
    stackTopFirst({&Frame1, &Text1});
}

void frmAbt::Form_Load() {
    KeepOnTop(hWnd());
    frmMain.Top = centredOffset(Screen.Height(), frmMain.Height);
    frmMain.Left = centredOffset(Screen.Width(), frmMain.Width);
}

// Keeps enabling the text box for as long as the page is up; only the first
// tick changes anything.
void frmAbt::Timer1_Timer() {
    Text1.Enabled = true;
}

void frmAbt::Text1_KeyUp(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
    Unload(*this);
}
