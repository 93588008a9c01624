#pragma once

#include <QString>
#include <QStringList>

#include "app/Terminate.h"
#include "app/frmMain.h"
#include "forms/awareness/frmAbt.h"
#include "forms/deletion/frmDel.h"
#include "forms/deletion/frmDelAsk.h"
#include "forms/deletion/frmDelShow.h"
#include "forms/failure/frmBlack.h"
#include "forms/failure/frmShutDown.h"
#include "tests/support/RuntimeTest.h"

// The real screens from a fresh start: gFolderName empty, no form made yet.
class ScenarioTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Terminate::gFolderName.clear();
    }

    // The loaded forms, in the scenario's order, as "frmMain frmDelAsk ...".
    static QString loaded() {
        QStringList names;
        const auto note = [&names](forms::Form* form, const char* name) {
            if (form != nullptr && form->isLoaded()) {
                names << name;
            }
        };
        note(frmMain.existing(), "frmMain");
        note(frmDelAsk.existing(), "frmDelAsk");
        note(frmDelShow.existing(), "frmDelShow");
        note(frmDel.existing(), "frmDel");
        note(frmShutDown.existing(), "frmShutDown");
        note(frmBlack.existing(), "frmBlack");
        note(frmAbt.existing(), "frmAbt");
        return names.join(' ');
    }

    void start() {
        runtime().dispatch([] { frmMain->Show(); });
    }
};
