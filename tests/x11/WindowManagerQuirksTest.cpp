#include "platform/x11/WindowManagerQuirks.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/x11/Compositor.h"
#include "platform/x11/ManagedWindow.h"
#include "platform/x11/Translucency.h"
#include "tests/x11/RecordingWindowManager.h"

namespace {

using testing_support::RecordingWindowManager;

const x11::Desktop kIceWm{"IceWM 3.3.1 (Linux 6.1.0-28-amd64/x86_64)", false};
const x11::Desktop kOpenbox{"Openbox", false};
const x11::Desktop kMutterOnX11{"Mutter", false};
const x11::Desktop kMutterOnXwayland{"Mutter", true};
const x11::Desktop kMarco{"Metacity (Marco)", false};
const x11::Desktop kKWin{"KWin", false};
const x11::Desktop kNoManager{"", false};

// Puts a recording manager of the row's desktop in the server's place for one
// test, and two windows whose requests it names.
template <typename Row>
class DesktopTest : public ::testing::TestWithParam<Row> {
protected:
    DesktopTest() {
        auto recording = std::make_unique<RecordingWindowManager>(this->GetParam().desktop);
        m_manager = recording.get();
        x11::useWindowManager(std::move(recording));
        m_window.setGeometry(0, 0, 320, 200);
        m_owner.setGeometry(0, 0, 640, 480);
        m_manager->name(static_cast<x11::WindowId>(m_window.winId()), QStringLiteral("dialog"));
        m_manager->name(static_cast<x11::WindowId>(m_owner.winId()), QStringLiteral("screen"));
    }
    ~DesktopTest() override { x11::useWindowManager(nullptr); }

    RecordingWindowManager* m_manager{nullptr};
    QWidget m_window;
    QWidget m_owner;
};

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// What the window services do to the window ("dialog"), with the full-screen
// window ("screen") they may set it over.
enum class Step {
    ShowFullScreen,
    KeepFullScreenAbove,
    KeepWindowAbove,
    MakeShownWindowTransientOfFullScreen,
};

struct QuirkCase {
    const char* name;
    x11::Desktop desktop;
    Step step;
    // What the manager is told by the step, after what came before it.
    QStringList said;
};

class WindowManagerQuirks : public DesktopTest<QuirkCase> {
protected:
    void run(Step step) {
        x11::ManagedWindow& dialog = x11::ManagedWindow::of(&m_window);
        switch (step) {
            case Step::ShowFullScreen:
                dialog.coverWholeMonitor();
                m_manager->forget();
                m_window.show();
                break;
            case Step::KeepFullScreenAbove:
                dialog.coverWholeMonitor();
                m_window.show();
                m_manager->forget();
                dialog.setKeptAbove(true);
                break;
            case Step::KeepWindowAbove:
                m_window.show();
                m_manager->forget();
                dialog.setKeptAbove(true);
                break;
            case Step::MakeShownWindowTransientOfFullScreen:
                x11::ManagedWindow::of(&m_owner).coverWholeMonitor();
                m_owner.show();
                m_window.show();
                m_manager->forget();
                dialog.setTransientFor(&m_owner);
                break;
        }
    }
};

TEST_P(WindowManagerQuirks, TellTheManagerWhatItNeeds) {
    run(GetParam().step);
    EXPECT_EQ(m_manager->said(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowManagerQuirks,
    ::testing::Values(
        // icewm lifts a full-screen window over its taskbar by the older
        // layer hint, written before the map...
        QuirkCase{"IceWmShowsFullScreenOverTheDocks",
                  kIceWm,
                  Step::ShowFullScreen,
                  {"dialog to be shown over the docks", "dialog to be shown as full screen"}},
        QuirkCase{"OpenboxShowsFullScreenByStateAlone",
                  kOpenbox,
                  Step::ShowFullScreen,
                  {"dialog to be shown as full screen"}},
        // ...and drops it under the taskbar when its above state changes,
        // until its full-screen state changes too.
        QuirkCase{"IceWmKeepingFullScreenAboveResendsFullScreen",
                  kIceWm,
                  Step::KeepFullScreenAbove,
                  {"dialog gains above", "dialog loses full screen", "dialog gains full screen"}},
        QuirkCase{"OpenboxKeepingFullScreenAboveSendsAboveAlone",
                  kOpenbox,
                  Step::KeepFullScreenAbove,
                  {"dialog gains above"}},
        QuirkCase{"IceWmKeepingWindowAboveLeavesFullScreenAlone",
                  kIceWm,
                  Step::KeepWindowAbove,
                  {"dialog gains above"}},
        // A window shown before it became a transient keeps icewm's layer of
        // then, under the taskbar, unless asked into its owner's.
        QuirkCase{"IceWmLateTransientOfFullScreenJoinsItOverTheDocks",
                  kIceWm,
                  Step::MakeShownWindowTransientOfFullScreen,
                  {"dialog a transient of screen", "dialog asked over the docks"}},
        QuirkCase{"MutterLateTransientOfFullScreenIsATransientAlone",
                  kMutterOnX11,
                  Step::MakeShownWindowTransientOfFullScreen,
                  {"dialog a transient of screen"}},
        // marco lifts a transient into its owner's layer only if it is typed
        // a dialog: else the full-screen owner, in its layer while the
        // transient has the focus, would stand over it.
        QuirkCase{"MarcoLateTransientOfFullScreenIsTypedADialog",
                  kMarco,
                  Step::MakeShownWindowTransientOfFullScreen,
                  {"dialog typed a dialog", "dialog a transient of screen"}},
        QuirkCase{"NoManagerShowsFullScreenByStateAlone",
                  kNoManager,
                  Step::ShowFullScreen,
                  {"dialog to be shown as full screen"}}),
    rowName<QuirkCase>);

// The dialog is shown, and made a transient of the full-screen window, before
// that window is on the screen; the manager hears of the owner again once it
// is, and KWin is made to reckon the owner's layer anew then.
struct LateOwnerCase {
    const char* name;
    x11::Desktop desktop;
    bool ownerKeptAbove;
    // What the manager is told once the owner is on the screen.
    QStringList said;
};

using LateOwner = DesktopTest<LateOwnerCase>;

TEST_P(LateOwner, IsToldAgainOnceOnTheScreen) {
    x11::ManagedWindow& owner = x11::ManagedWindow::of(&m_owner);
    owner.coverWholeMonitor();
    owner.setKeptAbove(GetParam().ownerKeptAbove);
    m_window.show();
    m_owner.show();
    ASSERT_FALSE(m_owner.windowHandle()->isExposed());
    x11::ManagedWindow::of(&m_window).setTransientFor(&m_owner);
    m_manager->forget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
    EXPECT_EQ(m_manager->said(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateOwner,
    ::testing::Values(
        LateOwnerCase{"KWinReckonsTheOwnersLayerAgain",
                      kKWin,
                      false,
                      {"dialog a transient of screen", "screen gains above", "screen loses above"}},
        // Kept above, the owner is over the panels whatever its layer.
        LateOwnerCase{
            "KWinLeavesAnOwnerKeptAboveAlone", kKWin, true, {"dialog a transient of screen"}},
        LateOwnerCase{
            "OpenboxHearsTheOwnerAlone", kOpenbox, false, {"dialog a transient of screen"}}),
    rowName<LateOwnerCase>);

// A topmost window is made a transient of the full-screen one each time it is
// brought to the front; the manager hears of an owner once while the window
// is up, and again after each show, at which Qt writes the owner anew.
struct OwnerCase {
    const char* name;
    x11::Desktop desktop;
    bool shownAgainBetween;
    QStringList said;
};

using TransientOwner = DesktopTest<OwnerCase>;

TEST_P(TransientOwner, IsToldOnceWhileTheWindowIsUp) {
    x11::ManagedWindow& dialog = x11::ManagedWindow::of(&m_window);
    x11::ManagedWindow::of(&m_owner).coverWholeMonitor();
    m_owner.show();
    m_window.show();
    m_manager->forget();
    dialog.setTransientFor(&m_owner);
    if (GetParam().shownAgainBetween) {
        m_window.hide();
        m_window.show();
    }
    dialog.setTransientFor(&m_owner);
    EXPECT_EQ(m_manager->said(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TransientOwner,
    ::testing::Values(OwnerCase{"OpenboxHearsTheSameOwnerOnce",
                                kOpenbox,
                                false,
                                {"dialog a transient of screen"}},
                      OwnerCase{"OpenboxHearsTheOwnerAgainAfterAShow",
                                kOpenbox,
                                true,
                                {"dialog a transient of screen", "dialog a transient of screen"}},
                      OwnerCase{"MarcoTypesTheWindowAgainAfterAShow",
                                kMarco,
                                true,
                                {"dialog typed a dialog", "dialog a transient of screen",
                                 "dialog typed a dialog", "dialog a transient of screen"}},
                      OwnerCase{"IceWmAsksTheLayerOnceWithTheOwner",
                                kIceWm,
                                false,
                                {"dialog a transient of screen", "dialog asked over the docks"}}),
    rowName<OwnerCase>);

// XWayland's windows are composed by the Wayland compositor, which ignores the
// opacity property: a translucent window paints its own alpha.
struct TranslucencyCase {
    const char* name;
    x11::Desktop desktop;
    bool composited;
    bool alphaInPixels;
};

using XwaylandTranslucency = DesktopTest<TranslucencyCase>;

TEST_P(XwaylandTranslucency, CarriesTheAlphaWhereTheDesktopHeedsIt) {
    auto* content = new QWidget(&m_window);
    m_window.show();
    x11::Translucency::of(&m_window).setAlpha(122);

    EXPECT_EQ(x11::compositorRunning(), GetParam().composited);
    EXPECT_EQ(x11::opacityNeedsAlphaChannel(), GetParam().alphaInPixels);
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect());
    if (GetParam().alphaInPixels) {
        ASSERT_NE(effect, nullptr) << "the content is painted translucent";
        EXPECT_NEAR(effect->opacity(), 122 / 255.0, 1e-9);
        EXPECT_EQ(m_window.windowOpacity(), 1.0) << "the property would go unheeded";
    } else {
        EXPECT_EQ(effect, nullptr);
        EXPECT_NEAR(m_window.windowOpacity(), 122 / 255.0, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, XwaylandTranslucency,
    ::testing::Values(TranslucencyCase{"MutterOnXwayland", kMutterOnXwayland, true, true},
                      TranslucencyCase{"XwaylandWithoutManager", {"", true}, true, true},
                      TranslucencyCase{"MutterOnX11", kMutterOnX11, false, false}),
    rowName<TranslucencyCase>);

// A desktop answers to every row it matches: its manager's and its server's.
TEST(WindowManagerQuirkRows, ManagerAndServerRowsAddUp) {
    const x11::Quirks iceWm =
        x11::Quirk::LayerHintAboveDock | x11::Quirk::FullScreenAgainAfterAboveChange;
    const x11::Quirks xwayland =
        x11::Quirk::ComposesWithoutSelection | x11::Quirk::OpacityInAlphaChannel;
    EXPECT_EQ(x11::quirksOf(kIceWm), iceWm);
    EXPECT_EQ(x11::quirksOf({"IceWM", true}), iceWm | xwayland);
    EXPECT_EQ(x11::quirksOf(kMutterOnXwayland), xwayland);
    EXPECT_EQ(x11::quirksOf({"Openbox", false}), x11::Quirks());
    EXPECT_EQ(x11::quirksOf({"XWayland", false}), x11::Quirks())
        << "the server's row goes by the server, not by a manager of that name";
}

}  // namespace
