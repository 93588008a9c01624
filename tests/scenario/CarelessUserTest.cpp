#include <QTest>
#include <vector>

#include "tests/scenario/ScenarioTest.h"

namespace {

namespace timeline = scenario_timeline;

// A person who closes whatever is on the screen, at any moment, and then
// presses keys until the show is over. Whatever the moment, every loaded form
// stays where it can be seen and closed, and the program ends.
class CarelessUser : public ScenarioTest {
protected:
    // The close box or Alt+F4 on every form that is up, in the scenario's order.
    void closeEverything() {
        for (forms::Form* form : shownForms()) {
            form->window()->close();
            settle();
        }
    }

    // A key on each full-screen page that is up, every 300 ms, until the
    // program ends or the limit passes; every 50 ms no form may be hidden.
    void pressKeysUntilTheEnd(double limitMs) {
        constexpr double kStepMs = 50;
        constexpr int kStepsBetweenKeys = 6;
        int step = 0;
        for (double at = clock.nowMs(); at <= limitMs && !runtime().ended(); at += kStepMs) {
            clock.advanceTo(at);
            settle();
            ASSERT_EQ(loadedButHidden(), "") << "at " << at << " ms";
            if (++step % kStepsBetweenKeys == 0) {
                pressKeyOn(frmBlack.existing());
                pressKeyOn(frmAbt.existing());
            }
        }
    }

    void pressKeyOn(forms::Form* form) {
        if (form == nullptr || !form->isLoaded() || runtime().ended()) {
            return;
        }
        form->window()->activateWindow();
        settle();
        QTest::keyClick(form->window()->windowHandle(), Qt::Key_Space);
        settle();
    }

    static std::vector<forms::Form*> shownForms() {
        std::vector<forms::Form*> shown;
        for (forms::Form* form :
             {frmMain.existing(), frmDelAsk.existing(), frmDelShow.existing(), frmDel.existing(),
              frmShutDown.existing(), frmBlack.existing(), frmAbt.existing()}) {
            if (form != nullptr && form->isLoaded()) {
                shown.push_back(form);
            }
        }
        return shown;
    }
};

// The shutdown dialog writes its signal into the black screen at its timeout.
// If the black screen was closed before, that write must not bring it back.
TEST_F(CarelessUser, ClosingTheBlackScreenUnderTheDialogEndsTheDialogToo) {
    const timeline::Moments& due = timeline::moments();
    start();
    clock.advanceTo((due.sceneShown + due.signalled) / 2);
    ASSERT_EQ(loaded(), "frmShutDown frmBlack");
    frmBlack->window()->close();
    settle();
    EXPECT_EQ(loaded(), "frmAbt");
    clock.advanceTo(due.signalled + 1000);  // a second past the dialog's timeout
    settle();
    EXPECT_EQ(loaded(), "frmAbt");
    pressKeyOn(frmAbt.existing());
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

// The deletion signals "Deleting..." through a label; the dialog's last poll
// brings the shutdown scene back. Closing the black screen between the two
// leaves every form it shows on the screen.
TEST_F(CarelessUser, ClosingTheBlackScreenBeforeDeletingGoesLeavesNothingHidden) {
    start();
    clock.advanceTo(timeline::moments().sceneShown);
    ASSERT_EQ(loaded(), "frmDel frmShutDown frmBlack");
    frmBlack->window()->close();
    settle();
    EXPECT_EQ(loaded(), "frmDel frmAbt");
    clock.advance(clk::Clock::kResolutionMs);
    settle();
    EXPECT_EQ(loadedButHidden(), "");
    EXPECT_FALSE(frmDel->isLoaded());
    pressKeysUntilTheEnd(timeline::promptShown(timeline::moments().signalled, 0) * 3);
    EXPECT_TRUE(runtime().ended()) << "still loaded: " << loaded().toStdString();
    EXPECT_EQ(runtime().exitCode(), 0);
}

struct CloseMoment {
    const char* name;
    double at;
    const char* loadedBefore;
};

void PrintTo(const CloseMoment& c, std::ostream* out) {
    *out << c.name;
}

class CloseEverythingAt : public CarelessUser, public ::testing::WithParamInterface<CloseMoment> {};

TEST_P(CloseEverythingAt, TheShowStillEndsWithNothingHidden) {
    start();
    clock.advanceTo(GetParam().at);
    settle();
    ASSERT_EQ(loaded(), GetParam().loadedBefore);
    closeEverything();
    EXPECT_EQ(loadedButHidden(), "");
    pressKeysUntilTheEnd(GetParam().at +
                         timeline::promptShown(timeline::moments().signalled, 0) * 2);
    EXPECT_TRUE(runtime().ended()) << "still loaded: " << loaded().toStdString();
    EXPECT_EQ(runtime().exitCode(), 0);
}

// Each moment in the middle of its phase, the one of the scene's coming up
// apart: the dialog's first poll after it lets "Deleting..." go.
std::vector<CloseMoment> closeMoments() {
    const timeline::Moments& due = timeline::moments();
    const double signalSeen = due.signalled;
    const double lastLetter = timeline::letterTick(signalSeen, timeline::timers().typingTicks);
    return {
        {"Splash", due.questionShown / 2, "frmMain"},
        {"Question", (due.questionShown + due.viewShown) / 2, "frmDelAsk"},
        {"Deleting", (due.deletingShown + due.sceneShown) / 2, "frmDelShow frmDel"},
        {"SceneComingUp", due.sceneShown, "frmDel frmShutDown frmBlack"},
        {"ShutDownDialog", (due.sceneShown + due.signalled) / 2, "frmShutDown frmBlack"},
        {"Signalled", (signalSeen + timeline::letterTick(signalSeen, 1)) / 2, "frmBlack"},
        {"Typing", (timeline::letterTick(signalSeen, 1) + lastLetter) / 2, "frmBlack"},
        {"Blinking", timeline::promptShown(signalSeen, 0) + 10 * timeline::timers().blinkMs,
         "frmBlack"},
    };
}

INSTANTIATE_TEST_SUITE_P(Scenario, CloseEverythingAt, ::testing::ValuesIn(closeMoments()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
