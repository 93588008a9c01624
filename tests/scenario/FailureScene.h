#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app/Terminate.h"
#include "forms/awareness/frmAbt.h"
#include "forms/failure/frmBlack.h"
#include "forms/failure/frmShutDown.h"
#include "platform/forms/FormWindow.h"
#include "platform/x11/ManagedWindow.h"
#include "platform/x11/Translucency.h"
#include "tests/scenario/ScenarioTest.h"

namespace scenario {

// Keys typed on a form go in through its native window, so that Qt delivers
// them to whatever has the focus there, as for a user.
inline QWindow* keyTarget(forms::Form& form) {
    return form.window()->windowHandle();
}

// The failure screens as the deletion hands over to them.
class FailureScene : public ScenarioTest {
protected:
    void bringUpShutDownScene() {
        runtime().dispatch([] { Terminate::ShowShutDownScene(); });
        settle();
    }

    // Writes the caption as the dialog does, from inside a handler.
    void writeSignal(const QString& caption) {
        runtime().dispatch([caption] { frmBlack->lblGame.Caption = caption; });
    }

    // Runs a handler as an event would, so that the end of the program is
    // noticed when it returns.
    template <typename Handler>
    void inHandler(Handler handler) {
        runtime().dispatch(handler);
        settle();
    }

    static QWidget* windowOf(forms::Form& form) { return form.window(); }
    static int alphaOf(forms::Form& form) { return x11::Translucency::alphaOf(form.window()); }
    static bool isKeptAbove(forms::Form& form) {
        return x11::ManagedWindow::isKeptAbove(form.window());
    }
    static QWidget* activeWindow() {
        settle();
        return QApplication::activeWindow();
    }
};

}  // namespace scenario
