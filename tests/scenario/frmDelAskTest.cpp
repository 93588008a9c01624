#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <optional>

#include "platform/forms/FormWindow.h"
#include "platform/win32/PointerQuery.h"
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
// runs: its first tick shows "Deleting..." one bar tick after the hand-over.
struct WayOut {
    const char* name;
    std::function<void(ConfirmDialog&)> act;
    double at;
};

class WaysOut : public ConfirmDialog, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, LeadToTheFolderViewWithItsBarTimerStarted) {
    const int barTick = scenario_timeline::timers().barTickMs;
    showDialog();
    clock.advanceTo(GetParam().at);
    GetParam().act(*this);
    EXPECT_EQ(loaded(), "frmDelShow");
    EXPECT_EQ(frmDelShow->Timer1.Interval(), barTick);
    clock.advanceTo(GetParam().at + barTick - 0.1);
    EXPECT_EQ(loaded(), "frmDelShow");
    clock.advanceTo(GetParam().at + barTick);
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
        WayOut{"Timeout", [](ConfirmDialog&) {}, double(scenario_timeline::timers().questionMs)}),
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

// A display server as the probe meets it: a window the program shows is on
// the screen only once the event loop has run, and one foreign window of the
// classic button class lies under whatever the program has not mapped.
class SlowDisplay : public QObject {
public:
    explicit SlowDisplay(QRect foreign) : m_foreign(foreign) {
        qApp->installEventFilter(this);
        win32::useDisplayView(win32::DisplayView{
            [this](QPoint at) { return windowsAt(at); },
            [](std::uint32_t window) {
                return window == kForeignClient ? std::optional<QString>("ThunderCommandButton")
                                                : std::nullopt;
            }});
    }
    ~SlowDisplay() override {
        win32::useDisplayView(std::nullopt);
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow()) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                this,
                [this, shown = QPointer<QWidget>(window)] {
                    if (shown && shown->isVisible()) {
                        m_mapped.push_back(shown);
                    }
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            m_mapped.removeAll(window);
        }
        return false;
    }

private:
    static constexpr std::uint32_t kForeignFrame = 0x0a00001;
    static constexpr std::uint32_t kForeignClient = 0x0a00002;

    // The program's windows were mapped after the foreign one; the last mapped is in front.
    std::vector<std::uint32_t> windowsAt(QPoint at) const {
        for (auto it = m_mapped.rbegin(); it != m_mapped.rend(); ++it) {
            if (*it && (*it)->frameGeometry().contains(at)) {
                return {static_cast<std::uint32_t>((*it)->winId())};
            }
        }
        if (m_foreign.contains(at)) {
            return {kForeignFrame, kForeignClient};
        }
        return {};
    }

    QRect m_foreign;
    QList<QPointer<QWidget>> m_mapped;
};

// The splash hands over to the dialog; its probe runs once the dialog is on the
// screen, so a foreign button that the dialog covers is not what it finds.
struct Covering {
    const char* name;
    QPoint foreignCentre;  // from the screen's centre, where the dialog is centred
    const char* left;
    const char* right;
};

void PrintTo(const Covering& c, std::ostream* out) {
    *out << c.name;
}

class ProbeOnTheScreen : public ConfirmDialog, public ::testing::WithParamInterface<Covering> {};

TEST_P(ProbeOnTheScreen, FindsTheDialogWhereItCoversAForeignButton) {
    const Covering& c = GetParam();
    const QPoint spot = QGuiApplication::primaryScreen()->geometry().center() + c.foreignCentre;
    const SlowDisplay display(QRect(spot - QPoint(30, 12), QSize(60, 24)));
    QCursor::setPos(spot);
    start();
    settle();
    const double questionShown = scenario_timeline::moments().questionShown;
    clock.advanceTo(questionShown);
    ASSERT_EQ(loaded(), "frmDelAsk");
    settle();  // the event loop runs: the dialog is mapped
    clock.advanceTo(questionShown + clk::Clock::kResolutionMs);
    EXPECT_EQ(frmDelAsk->Timer2.Interval(), 0) << "the probe has not run";
    EXPECT_EQ(frmDelAsk->Command45.Caption(), c.left);
    EXPECT_EQ(frmDelAsk->Command1.Caption(), c.right);
}

INSTANTIATE_TEST_SUITE_P(Foreign, ProbeOnTheScreen,
                         ::testing::Values(Covering{"UnderTheDialog", {0, 0}, "&Yes", "&No"},
                                           Covering{"BesideTheDialog", {0, 200}, "&No", "&Yes"}),
                         [](const auto& info) { return info.param.name; });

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
