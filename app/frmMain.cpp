/*
 * Splash form. Form_Load makes it topmost and stores the Windows folder's name. Every close
 * request is cancelled until Timer1 fires after 1500 ms; the timer then allows and performs the
 * unload, and the unload handler shows frmDelAsk.
 */
#include "app/frmMain.h"

#include "app/Terminate.h"
#include "forms/deletion/frmDelAsk.h"

using namespace forms;
using namespace Terminate;

frmMain::frmMain()
    : Form({.Caption = "Please Wait..",
            .BorderStyle = Border::FixedToolWindow,
            .ClientWidth = 2895,
            .ClientHeight = 1050,
            .StartUpPosition = StartUp::CenterScreen,
            .ShowInTaskbar = false,
            .MinButton = false,
            .MaxButton = false,
            .Icon = ":/pictures/smiley.ico"}) {}

void frmMain::Form_Load() {
    mAllowUnload = false;
    KeepOnTop(hWnd());
    const QString path = GetWindowsFolder();
    // Drops the first three characters, for example "C:\WINDOWS" becomes "WINDOWS"; an empty path
    // gives an empty name.
    gFolderName = path.mid(3);
}

void frmMain::Timer1_Timer() {
    mAllowUnload = true;
    Unload(*this);
}

void frmMain::Form_Unload(int& Cancel) {
    if (mAllowUnload) {
        frmDelAsk->Show();
    } else {
        Cancel = 1;
    }
}
