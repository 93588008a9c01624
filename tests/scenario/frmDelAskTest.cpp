#include <QCursor>
#include <QTest>

#include "platform/forms/FormWindow.h"
#include "platform/win32/WindowTable.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

using namespace forms;

class ConfirmDialog : public ScenarioTest {
public:
    QWindow* dialogWindow() { return frmDelAsk->window()->windowHandle(); }

protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        Terminate::gFolderName = "etc";
        QCursor::setPos(799, 799);  // over nothing of ours
    }
    void showDialog() {
        runtime().dispatch([] { frmDelAsk->Show(); });
        frmDelAsk->window()->activateWindow();
        QCoreApplication::processEvents();
    }
};

// Every way out leads to one load of the folder view, whose bar timer then
// runs at 100 ms: its first tick shows "Deleting..." 100 ms after the hand-over.
struct WayOut {
    const char* name;
    std::function<void(ConfirmDialog&)> act;
    double at;
};

class WaysOut : public ConfirmDialog, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, LeadToTheFolderViewWithItsBarTimerAtOneHundredMilliseconds) {
    showDialog();
    clock.advanceTo(GetParam().at);
    GetParam().act(*this);
    EXPECT_EQ(loaded(), "frmDelShow");
    EXPECT_EQ(frmDelShow->Timer1.Interval(), 100);
    clock.advanceTo(GetParam().at + 99.9);
    EXPECT_EQ(loaded(), "frmDelShow");
    clock.advanceTo(GetParam().at + 100);
    EXPECT_EQ(loaded(), "frmDelShow frmDel");
    EXPECT_EQ(frmDelShow->step(), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, WaysOut,
    ::testing::Values(
        WayOut{"Yes", [](ConfirmDialog&) { frmDelAsk->Command45_Click(); }, 1000},
        WayOut{"No", [](ConfirmDialog&) { frmDelAsk->Command1_Click(); }, 1000},
        WayOut{"Enter", [](ConfirmDialog& t) { QTest::keyClick(t.dialogWindow(), Qt::Key_Return); },
               1000},
        WayOut{
            "AltY",
            [](ConfirmDialog& t) { QTest::keyClick(t.dialogWindow(), Qt::Key_Y, Qt::AltModifier); },
            1000},
        WayOut{
            "AltN",
            [](ConfirmDialog& t) { QTest::keyClick(t.dialogWindow(), Qt::Key_N, Qt::AltModifier); },
            1000},
        WayOut{"CloseRequest", [](ConfirmDialog&) { frmDelAsk->window()->close(); }, 1000},
        WayOut{"Timeout", [](ConfirmDialog&) {}, 5000}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConfirmDialog, ItsQuestionNamesTheFolder) {
    showDialog();
    EXPECT_EQ(frmDelAsk->Label1.Caption(),
              "Are you sure you want to delete folder 'etc' and all its contents ?");
}

TEST_F(ConfirmDialog, AnEmptyFolderNameLeavesTheQuotesTogether) {
    Terminate::gFolderName.clear();
    showDialog();
    EXPECT_EQ(frmDelAsk->Label1.Caption(),
              "Are you sure you want to delete folder '' and all its contents ?");
}

TEST_F(ConfirmDialog, ALaterUnloadRequestDoesNotRestartTheBars) {
    showDialog();
    runtime().dispatch([] { frmDelAsk->Command45_Click(); });
    clock.advanceTo(50);
    runtime().dispatch([] { Unload(*frmDelAsk); });
    clock.advanceTo(100);
    EXPECT_EQ(loaded(), "frmDelShow frmDel");  // the first tick kept its time
}

// The probe reads the class of the window under the pointer at the first tick
// of its 2-ms timer.
struct Probe {
    const char* name;
    const char* className;  // nullptr: no window there
    const char* left;       // Command45's caption afterwards
    const char* right;      // Command1's
};

class CursorProbe : public ConfirmDialog, public ::testing::WithParamInterface<Probe> {
protected:
    void TearDown() override {
        m_window.reset();
        ConfirmDialog::TearDown();
    }
    std::unique_ptr<QWidget> m_window;
};

TEST_P(CursorProbe, ExchangesTheCaptionsOnlyOverAThunderCommandButton) {
    const Probe& p = GetParam();
    if (p.className != nullptr) {
        // A window of that class at the pointer, away from the dialog.
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(10, 10, 60, 24);
        m_window->show();
        win32::WindowTable::instance().handleOf(m_window.get(), p.className);
        QCursor::setPos(30, 20);
    }
    showDialog();
    // Captions as a previous probe might have left them, so that "untouched"
    // and "restored" differ.
    frmDelAsk->Command45.Caption = "&No";
    frmDelAsk->Command1.Caption = "&Yes";
    clock.advance(clk::Clock::kResolutionMs);
    EXPECT_EQ(frmDelAsk->Command45.Caption(), p.left);
    EXPECT_EQ(frmDelAsk->Command1.Caption(), p.right);
    EXPECT_EQ(frmDelAsk->Timer2.Interval(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CursorProbe,
    ::testing::Values(Probe{"Exact", "ThunderCommandButton", "&No", "&Yes"},
                      Probe{"LowerCase", "thundercommandbutton", "&No", "&Yes"},
                      Probe{"UpperCase", "THUNDERCOMMANDBUTTON", "&No", "&Yes"},
                      Probe{"Longer", "ThunderCommandButton2", "&Yes", "&No"},
                      Probe{"Prefixed", "xthundercommandbutton", "&Yes", "&No"},
                      Probe{"NoWindow", nullptr, "&No", "&Yes"}),
    [](const auto& info) { return info.param.name; });

// Our buttons have no window of their own: over the dialog's own "&Yes" the
// probe finds the dialog, whose class is no command button's.
TEST_F(ConfirmDialog, OurOwnButtonIsNoThunderCommandButton) {
    showDialog();
    QWidget* yes = frmDelAsk->Command45.widget();
    QCursor::setPos(yes->mapToGlobal(yes->rect().center()));
    frmDelAsk->Command45.Caption = "&No";
    frmDelAsk->Command1.Caption = "&Yes";
    clock.advance(clk::Clock::kResolutionMs);
    EXPECT_EQ(frmDelAsk->Command45.Caption(), "&Yes");
    EXPECT_EQ(frmDelAsk->Command1.Caption(), "&No");
}

TEST_F(ConfirmDialog, AClickOnTheLabelProbesAgainAndRestoresTheCaptions) {
    showDialog();
    clock.advance(clk::Clock::kResolutionMs);
    frmDelAsk->Command45.Caption = "&No";
    frmDelAsk->Command1.Caption = "&Yes";
    QWidget* label = frmDelAsk->Label1.widget();
    QCursor::setPos(label->mapToGlobal(QPoint(5, 5)));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(frmDelAsk->Command45.Caption(), "&Yes");
    EXPECT_EQ(frmDelAsk->Command1.Caption(), "&No");
}

}  // namespace
