/*
 * Handles the Deleting dialog's events. Its 1-ms timer checks lblGo on every tick. Once that
 * caption is empty, the timer allows the unload, unloads the dialog, and brings up frmBlack and
 * then frmShutDown with the focus. Form_Unload cancels every unload it has not allowed.
 */
#include "forms/deletion/frmDel.h"

#include "app/Terminate.h"
#include "forms/deletion/mAVICtrl.h"
#include "forms/failure/frmBlack.h"
#include "forms/failure/frmShutDown.h"

using namespace forms;
using namespace Terminate;

frmDel::frmDel()
    : Form({.Caption = "Deleting...",
            .BorderStyle = Border::FixedSingle,
            .ClientLeft = 630,
            .ClientTop = 1005,
            .ClientWidth = 4965,
            .ClientHeight = 1575,
            .StartUpPosition = StartUp::Manual,
            .ShowInTaskbar = false,
            .MinButton = false,
            .MaxButton = false,
            .Icon = ":/pictures/bluesquare.ico"}) {}

void frmDel::Form_Load() {
    // Reset on each load, so a reloaded dialog again refuses to close.
    mAllowUnload = false;
    KeepOnTop(hWnd());
    Label1.Caption = "Deleting " + gFolderName + " and all its contents";
    Picture1.Cls();
    mAVICtrl::OpenAnimation(Picture1.hWnd(), "Shell32.dll", 164, true, 1, true);
}

void frmDel::Timer1_Timer() {
    // Non-empty means frmDelShow has not finished yet.
    if (lblGo.Caption() != "") {
        return;
    }
    mAllowUnload = true;
    Unload(*this);
    frmBlack->Show();
    frmShutDown->Show();
    frmShutDown->SetFocus();
}

void frmDel::Form_Unload(int& Cancel) {
    if (mAllowUnload) {
        ShowShutDownScene();
    } else {
        // Any other close request, from the user or from code, is refused.
        Cancel = 1;
    }
}
