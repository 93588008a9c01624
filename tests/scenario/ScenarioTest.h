#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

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
#include "tests/support/timeline/ScenarioTimeline.h"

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

    // What the black screen shows of its message, read left to right.
    static QString typedSoFar() {
        QString shown;
        for (const forms::Label* letter : scenario_timeline::letterLabels(*frmBlack)) {
            if (letter->Visible()) {
                shown += letter->Caption();
            }
        }
        return shown;
    }

    void start() {
        runtime().dispatch([] { frmMain->Show(); });
    }

    // From now on, every load and unload of a form, in order, as
    // "+frmShutDown +frmBlack -frmDel": a reload leaves no other trace.
    void watchLives() {
        runtime().setLifeWatch([this](forms::Form& form, forms::FormLife life) {
            m_lives << (life == forms::FormLife::Loaded ? "+" : "-") + nameOf(&form);
        });
    }
    std::string lives() const { return m_lives.join(' ').toStdString(); }

private:
    struct NamedForm {
        forms::Form* form;
        const char* name;
    };
    // The forms made so far, in the scenario's order.
    static std::vector<NamedForm> madeForms() {
        return {{frmMain.existing(), "frmMain"},
                {frmDelAsk.existing(), "frmDelAsk"},
                {frmDelShow.existing(), "frmDelShow"},
                {frmDel.existing(), "frmDel"},
                {frmShutDown.existing(), "frmShutDown"},
                {frmBlack.existing(), "frmBlack"},
                {frmAbt.existing(), "frmAbt"}};
    }
    static QString nameOf(const forms::Form* form) {
        for (const NamedForm& named : madeForms()) {
            if (named.form == form) {
                return named.name;
            }
        }
        return "?";
    }
    // The names of the loaded forms that pass the test, in the scenario's order.
    template <typename Test>
    static QString namesOf(Test test) {
        QStringList names;
        for (const NamedForm& named : madeForms()) {
            if (named.form != nullptr && named.form->isLoaded() && test(*named.form)) {
                names << named.name;
            }
        }
        return names.join(' ');
    }

    QStringList m_lives;
};
