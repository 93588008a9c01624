#include "forms/failure/frmShutDown.h"

#include "app/Terminate.h"
#include "forms/failure/frmBlack.h"

using namespace forms;
using namespace Terminate;

frmShutDown::frmShutDown()
    : Form({.Caption = "Shut Down Windows",
            .BorderStyle = Border::FixedSingle,
            .ClientWidth = 4950,
            .ClientHeight = 2760,
            .StartUpPosition = StartUp::CenterScreen,
            .ShowInTaskbar = false,
            .MinButton = false,
            .MaxButton = false,
            .Icon = ":/pictures/shutdown.ico"}) {}

void frmShutDown::Form_Load() {
    // Reset on every load, so each fresh showing refuses to close until authorised again.
    auth = false;
    KeepOnTop(hWnd());
}

void frmShutDown::Command1_Click() {
    auth = true;
    Unload(*this);
}

void frmShutDown::Form_Unload(int& Cancel) {
    // Only an authorised unload goes ahead, and it passes "go" to the black screen's poll.
    // Otherwise Cancel keeps the dialog open.
    if (auth) {
        frmBlack->lblGame.Caption = "go";
    } else {
        Cancel = 1;
    }
}

void frmShutDown::Timer1_Timer() {
    // Refused while auth is False; the signal makes the black screen set auth
    // and close the dialog itself.
    Unload(*this);
    frmBlack->lblGame.Caption = "go";
}

void frmShutDown::Timer2_Timer() {
    // Runs every 900 ms, pulling the focus back to the dialog.
    SetFocus();
}

void frmShutDown::Command3_Click() {
    MsgBox(
        "There is no Help Topic associated with this issue. Please contact you software vendor "
        "for details.",
        48, "Shut Down Windows");
}
