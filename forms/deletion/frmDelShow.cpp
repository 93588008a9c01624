/*
 * Drives the folder view. It lists the files and subfolders of the folder GetWindowsFolder
 * returns, and grows two bars, Frame1 and then Frame2, upward one step per tick. mStep is a step
 * counter kept as text, empty until the first tick. Timer1's first tick places Frame1 and brings
 * up frmDel. When Frame1 is full, Timer1 hands over to Timer2. When Frame2 is full, Timer2 empties
 * frmDel's lblGo, which ends that dialog's poll, and then unloads this form.
 */
#include "forms/deletion/frmDelShow.h"

#include "app/Terminate.h"
#include "forms/deletion/frmDel.h"

using namespace forms;
using namespace Terminate;

namespace {

// One step of a bar: it grows upwards by as much as it is lifted, so its
// bottom edge stays. The steps are doubles; the bar keeps singles.
constexpr double kStep = 194.761904761905;
// Used once, on the step where the counter equals kFolderBarTicks.
constexpr double kLastStep = 170.761904761905;

double numberOf(const QString& step) {
    // An empty string converts to 0.
    return step.toDouble();
}
QString textOf(double number) {
    // Drops any fraction toward zero.
    return QString::number(static_cast<long long>(number));
}

}  // namespace

frmDelShow::frmDelShow()
    : Form({.Caption = "",
            .BorderStyle = Border::FixedToolWindow,
            .ClientWidth = 5880,
            .ClientHeight = 4395,
            .StartUpPosition = StartUp::CenterScreen,
            .ShowInTaskbar = false,
            .MinButton = false,
            .MaxButton = false}) {
    stackTopFirst({&Command1, &Frame2, &Frame1, &File1, &Dir1});
}

void frmDelShow::Form_Load() {
    mAllowUnload = false;
    // An empty counter tells Timer1 that its next tick is the first.
    mStep = "";
    KeepOnTop(hWnd());
    const QString folder = GetWindowsFolder();
    File1.Path = folder;
    Dir1.Path = folder;
    Caption = folder;
}

void frmDelShow::Timer1_Timer() {
    if (mStep.isEmpty()) {
        Frame1.Width = 3045;
        Frame1.Top = 4100;
        // The bar's bottom edge sits at 4100 + 194.7619 = 4294.7619 and stays there as it grows.
        Frame1.Height = 194.7619;
        mStep = "1";
        frmDel->Show();
        frmDel->SetFocus();
    }
    const double n = numberOf(mStep);
    if (n < kFileBarTicks) {
        Frame1.Height = Frame1.Height + kStep;
        Frame1.Top = Frame1.Top - kStep;
        mStep = textOf(n + 1);
    } else {
        // Interval 0 stops Timer1, and Frame2's run begins with its counter at 1.
        Timer1.Interval = 0;
        Frame2.Height = 194.7619;
        Frame2.Top = 4035;
        mStep = "1";
        Timer2.Interval = kBarTickMs;
    }
}

void frmDelShow::Timer2_Timer() {
    // On the tick where the counter equals kFolderBarTicks, the last step is added and the counter
    // is moved on. The check below then finds the counter at kFolderBarTicks + 1, not below it, so
    // that same tick ends the run.
    if (numberOf(mStep) == kFolderBarTicks) {
        Frame2.Height = Frame2.Height + kLastStep;
        Frame2.Top = Frame2.Top - kLastStep;
        mStep = textOf(numberOf(mStep) + 1);
    }
    const double n = numberOf(mStep);
    if (n < kFolderBarTicks + 1) {
        Frame2.Height = Frame2.Height + kStep;
        Frame2.Top = Frame2.Top - kStep;
        mStep = textOf(n + 1);
    } else {
        Timer2.Interval = 0;
        // The empty caption is what frmDel's poll waits for.
        frmDel->lblGo.Caption = "";
        mAllowUnload = true;
        Unload(*this);
    }
}

void frmDelShow::Command1_Click() {
    Frame1.Width = 2955;
    Frame1.Top = 4100;
    Frame1.Height = 194.7619;
    // The counter is not empty, so Timer1 skips its first-tick setup and does not show frmDel
    // again.
    mStep = "1";
    Timer1.Interval = kBarTickMs;
}

void frmDelShow::Form_Unload(int& Cancel) {
    if (mAllowUnload) {
        ShowShutDownScene();
    } else {
        // Only Timer2's finished run allows the unload.
        Cancel = 1;
    }
}
