/*
 * Handles the confirm dialog's events. Form_Load puts the folder's name in the question. Timer2
 * probes the pointer once through Label1_Click. Every exit path runs handOver, which unloads the
 * dialog and shows frmDelShow, and gives that form's Timer1 an interval, which starts its bars.
 */
#include "forms/deletion/frmDelAsk.h"

#include <QByteArray>

#include "app/Terminate.h"
#include "forms/deletion/frmDelShow.h"
#include "platform/win32/PointerQuery.h"

using namespace forms;
using namespace Terminate;

frmDelAsk::frmDelAsk()
    : Form({.Caption = "Confirm Folder Delete",
            .BorderStyle = Border::FixedSingle,
            .ClientWidth = 5565,
            .ClientHeight = 1380,
            .StartUpPosition = StartUp::CenterScreen,
            .ShowInTaskbar = false,
            .MinButton = false,
            .MaxButton = false,
            .Icon = ":/pictures/bluesquare.ico"}) {}

void frmDelAsk::Form_Load() {
    KeepOnTop(hWnd());
    Label1.Caption =
        "Are you sure you want to delete folder '" + gFolderName + "' and all its contents ?";
}

void frmDelAsk::Timer2_Timer() {
    Label1_Click();
    // Interval 0 stops the timer, so the probe runs once.
    Timer2.Interval = 0;
}

void frmDelAsk::Label1_Click() {
    win32::POINT point{};
    win32::GetCursorPos(&point);
    const win32::HWND window = win32::WindowFromPoint(point);
    // No window under the pointer leaves the captions as designed.
    if (window == 0) {
        return;
    }
    // Filled with spaces and given a limit of 255, so the last byte is never written. If no NUL
    // turns up, the whole padded buffer becomes the name and cannot match.
    QByteArray buffer(256, ' ');
    win32::GetClassNameA(window, buffer.data(), 255);
    const qsizetype end = buffer.indexOf('\0');
    const QString className = QString::fromLatin1(end >= 0 ? buffer.left(end) : buffer);
    // The compare is case-insensitive. Any other class gives No on Command1, and the classic
    // button class swaps the two captions.
    if (className.toLower() != "thundercommandbutton") {
        Command1.Caption = "&No";
        Command45.Caption = "&Yes";
    } else {
        Command1.Caption = "&Yes";
        Command45.Caption = "&No";
    }
}

void frmDelAsk::Command45_Click() {
    handOver();
}

void frmDelAsk::Command1_Click() {
    handOver();
}

void frmDelAsk::Timer1_Timer() {
    handOver();
}

// What "&Yes", "&No" and the timeout all do.
void frmDelAsk::handOver() {
    // Unloading first also runs Form_Unload, which shows frmDelShow and sets its interval as well.
    Unload(*this);
    frmDelShow->Show();
    // Giving the interval is what starts frmDelShow's bar timer.
    frmDelShow->Timer1.Interval = frmDelShow::kBarTickMs;
}

void frmDelAsk::Form_Unload(int& Cancel) {
    (void)Cancel;
    // A close request leads on to the folder view too. After handOver, this runs again with the
    // same values.
    frmDelShow->Show();
    frmDelShow->Timer1.Interval = frmDelShow::kBarTickMs;
}
