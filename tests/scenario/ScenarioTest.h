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
#include "platform/forms/FormWindow.h"
#include "tests/support/RuntimeTest.h"

// The real screens from a fresh start: gFolderName empty, no form made yet.
class ScenarioTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Terminate::gFolderName.clear();
    }

    // The program may end only by its last form going: a form left loaded
    // where no one can see it keeps the program alive with nothing to close.
    void TearDown() override {
        EXPECT_EQ(loadedButHidden(), "") << "loaded, and no one can see or close it";
        RuntimeTest::TearDown();
    }

    // The loaded forms, in the scenario's order, as "frmMain frmDelAsk ...".
    static QString loaded() {
        return namesOf([](forms::Form&) { return true; });
    }
    // The loaded forms whose window is not on the screen.
    static QString loadedButHidden() {
        return namesOf([](forms::Form& form) {
            return form.window() == nullptr || !form.window()->isVisible();
        });
    }

    void start() {
        runtime().dispatch([] { frmMain->Show(); });
    }

private:
    // The names of the loaded forms that pass the test, in the scenario's order.
    template <typename Test>
    static QString namesOf(Test test) {
        QStringList names;
        const auto note = [&names, &test](forms::Form* form, const char* name) {
            if (form != nullptr && form->isLoaded() && test(*form)) {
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
};
