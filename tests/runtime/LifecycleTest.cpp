/*
 * Tests the forms runtime's lifecycle through Recorder, a form that logs each Load, QueryUnload
 * and Unload event in order and refuses an unload when its queryCancel or unloadCancel field says
 * so. Each test gets its forms through the two global handles first and second: reaching the form
 * creates it without loading, while touching a control, a property or the handle loads it once,
 * and Show also makes it visible. Most unloads run inside runtime().dispatch. Many tests first
 * show second so that unloading first does not end the program. The remaining cases cover
 * reloading from the design, windows prepared ahead of a load, ending the program, and the user's
 * close.
 */
#include <QTest>
#include <string>
#include <vector>

#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

// A form that writes down every event it sees and cancels on request.
class Recorder final : public Form {
public:
    Recorder()
        : Form({.Caption = "Recorder",
                .BorderStyle = Border::FixedSingle,
                .ClientWidth = 3000,
                .ClientHeight = 1500}) {}

    // The design caption "design" is what every fresh load must show again, whatever a test wrote
    // into the caption before the unload.
    Label Label1{*this,
                 {.Caption = "design", .Left = 120, .Top = 120, .Width = 1200, .Height = 255}};

    // Each handler appends its own name, so a test compares the whole ordered sequence and not
    // just a count.
    std::vector<std::string> events;
    // Copied into Cancel by Form_QueryUnload; the cases treat any non-zero value as a refusal.
    int queryCancel{0};
    int unloadCancel{0};
    // Stays -1 until a QueryUnload records its mode; the tests expect vbFormCode for Unload from
    // code and vbFormControlMenu for the window's close.
    int lastMode{-1};
    // Lets a test act from inside the Unload event, for example unloading the same form again or
    // showing another form.
    std::function<void()> onUnload;

protected:
    void Form_Load() override { events.push_back("Load"); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        events.push_back("QueryUnload");
        lastMode = UnloadMode;
        Cancel = queryCancel;
    }
    void Form_Unload(int& Cancel) override {
        events.push_back("Unload");
        Cancel = unloadCancel;
        // The hook runs only when the Unload event is not refused, so a refusing case never
        // reaches it.
        if (onUnload && Cancel == 0) {
            onUnload();
        }
    }
};

// Global handles: get() and -> both reach the form, and second, once shown, keeps the program
// running while first unloads.
FormRef<Recorder> first;
FormRef<Recorder> second;

using Events = std::vector<std::string>;

class Lifecycle : public testing_support::RuntimeTest {};

// Obtaining the form creates it but raises no event and leaves the runtime's loaded count at zero.
TEST_F(Lifecycle, CreatedIsNotLoaded) {
    Recorder& form = first.get();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(runtime().loadedCount(), 0);
}

// use runs twice per test; visibleAfter is true only for Show, because the other uses load the
// form without showing it.
struct ImplicitLoad {
    const char* name;
    std::function<void(Recorder&)> use;
    bool visibleAfter;
};

class ImplicitLoads : public Lifecycle, public ::testing::WithParamInterface<ImplicitLoad> {};

TEST_P(ImplicitLoads, UsingAControlOrPropertyLoadsOnceWithoutShowing) {
    Recorder& form = first.get();
    // The second call checks that an already loaded form raises Load no more than once.
    GetParam().use(form);
    GetParam().use(form);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.events, Events{"Load"});
    EXPECT_EQ(form.Visible(), GetParam().visibleAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, ImplicitLoads,
    ::testing::Values(
        ImplicitLoad{"ReadCaption", [](Recorder& f) { (void)f.Label1.Caption(); }, false},
        ImplicitLoad{"WriteCaption", [](Recorder& f) { f.Label1.Caption = "x"; }, false},
        ImplicitLoad{"ReadLeft", [](Recorder& f) { (void)f.Label1.Left(); }, false},
        ImplicitLoad{"FormCaption", [](Recorder& f) { (void)f.Caption(); }, false},
        ImplicitLoad{"Handle", [](Recorder& f) { (void)f.hWnd(); }, false},
        ImplicitLoad{"Show", [](Recorder& f) { f.Show(); }, true}),
    [](const auto& info) { return info.param.name; });

// events lists what follows the initial "Load"; unloaded tells whether the form must end up no
// longer loaded.
struct UnloadCase {
    const char* name;
    int queryCancel;
    int unloadCancel;
    Events events;
    bool unloaded;
};

class UnloadCases : public Lifecycle, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(UnloadCases, CancelRefusesAndTheFormStays) {
    const UnloadCase& c = GetParam();
    Recorder& keeper = second.get();
    keeper.Show();  // keeps the program from ending
    Recorder& form = first.get();
    form.Show();
    form.queryCancel = c.queryCancel;
    form.unloadCancel = c.unloadCancel;
    // Expected outcomes: if QueryUnload refuses, the Unload event never fires; if Unload refuses,
    // both events fire but the form stays loaded and its window stays visible.
    runtime().dispatch([&] { Unload(form); });
    Events expected{"Load"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(form.events, expected);
    EXPECT_EQ(form.isLoaded(), !c.unloaded);
    EXPECT_EQ(form.lastMode, vbFormCode);
    if (!c.unloaded) {
        EXPECT_TRUE(form.window()->isVisible());
    }
}

// AnyNonZeroRefuses passes -1 so that a negative Cancel counts as a refusal just as 1 does.
INSTANTIATE_TEST_SUITE_P(
    Cancel, UnloadCases,
    ::testing::Values(UnloadCase{"Accepted", 0, 0, {"QueryUnload", "Unload"}, true},
                      UnloadCase{"QueryUnloadRefuses", 1, 0, {"QueryUnload"}, false},
                      UnloadCase{"UnloadRefuses", 0, 1, {"QueryUnload", "Unload"}, false},
                      UnloadCase{"AnyNonZeroRefuses", 0, -1, {"QueryUnload", "Unload"}, false}),
    [](const auto& info) { return info.param.name; });

// An Unload on a form that was never loaded raises no events and does not load it on the way.
TEST_F(Lifecycle, UnloadOfAnUnloadedFormRaisesNothing) {
    Recorder& form = first.get();
    runtime().dispatch([&] { Unload(form); });
    EXPECT_TRUE(form.events.empty());
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(Lifecycle, UnloadDuringItsOwnUnloadRaisesNothing) {
    second->Show();
    Recorder& form = first.get();
    form.Show();
    // The nested Unload issued from inside the Unload event must add neither a second QueryUnload
    // nor a second Unload.
    form.onUnload = [&form] { Unload(form); };
    runtime().dispatch([&] { Unload(form); });
    EXPECT_EQ(form.events, (Events{"Load", "QueryUnload", "Unload"}));
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(Lifecycle, AShowAfterUnloadLoadsAfreshFromTheDesign) {
    second->Show();
    Recorder& form = first.get();
    form.Show();
    form.Label1.Caption = "changed";
    runtime().dispatch([&] { Unload(form); });
    // Reading the caption after the unload loads the form again, which explains the fourth event,
    // Load, and why the caption is back to "design".
    EXPECT_EQ(form.Label1.Caption(), "design");
    EXPECT_EQ(form.events, (Events{"Load", "QueryUnload", "Unload", "Load"}));
}

// The runtime builds the windows of forms ahead while the first screen is up:
// that must neither load them nor keep the program alive, and the load that
// follows uses the window as if it had built it then.
TEST_F(Lifecycle, APreparedWindowIsNotALoadAndServesTheLoadAfterIt) {
    Recorder& form = first.get();
    // Building the window ahead of time is not a load: no events, no loaded form, and the window
    // stays hidden.
    form.prepareWindow();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(runtime().loadedCount(), 0);
    ASSERT_NE(form.window(), nullptr);
    EXPECT_FALSE(form.window()->isVisible());

    FormWindow* prepared = form.window();
    form.Show();
    // Show reuses the prepared window instead of building a new one.
    EXPECT_EQ(form.window(), prepared);
    EXPECT_TRUE(form.window()->isVisible());
    EXPECT_EQ(form.events, (Events{"Load"}));
    EXPECT_EQ(form.Label1.Caption(), "design");
    EXPECT_EQ(form.Caption(), "Recorder");
}

// A second prepareWindow call, or one made after the load, leaves both the window and the
// controls' current state as they are.
TEST_F(Lifecycle, PreparingALoadedFormOrTwiceChangesNothing) {
    Recorder& form = first.get();
    form.prepareWindow();
    FormWindow* prepared = form.window();
    form.prepareWindow();
    EXPECT_EQ(form.window(), prepared);
    form.Show();
    form.Label1.Caption = "changed";
    form.prepareWindow();
    EXPECT_EQ(form.window(), prepared);
    EXPECT_EQ(form.Label1.Caption(), "changed");
}

TEST_F(Lifecycle, TheProgramEndsWhenTheLastLoadedFormUnloads) {
    first->Show();
    second->Show();
    // With second still loaded, unloading first does not end the program; unloading second does,
    // with exit code 0.
    runtime().dispatch([] { Unload(*first); });
    EXPECT_FALSE(runtime().ended());
    runtime().dispatch([] { Unload(*second); });
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

TEST_F(Lifecycle, AHandOverInsideUnloadKeepsTheProgramRunning) {
    first->Show();
    // second is shown inside first's Unload event, so a form is loaded again before first is gone
    // and the program keeps running.
    first->onUnload = [] { second->Show(); };
    runtime().dispatch([] { Unload(*first); });
    EXPECT_FALSE(runtime().ended());
    EXPECT_TRUE(second->isLoaded());
}

TEST_F(Lifecycle, AHandlerGoesOnAfterItsOwnFormIsUnloaded) {
    second->Show();
    Recorder& form = first.get();
    form.Show();
    // The QPointer becomes null once the window is deleted, so the test can see that deletion
    // waits until settle.
    QPointer<FormWindow> window = form.window();
    bool reachedTheEnd = false;
    runtime().dispatch([&] {
        Unload(form);
        // The window is hidden at once but not destroyed under the handler.
        EXPECT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());
        reachedTheEnd = true;
    });
    EXPECT_TRUE(reachedTheEnd);
    settle();
    EXPECT_TRUE(window.isNull());
}

// cancel goes into unloadCancel; closed tells whether the window's close leaves the form unloaded.
struct CloseCase {
    const char* name;
    int cancel;
    bool closed;
};

class CloseRequests : public Lifecycle, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequests, TheUsersCloseGoesThroughTheSameEvents) {
    second->Show();
    Recorder& form = first.get();
    form.Show();
    form.unloadCancel = GetParam().cancel;
    // The close request is followed by no dispatch or settle: the expectations are checked right
    // after it returns.
    form.window()->close();
    EXPECT_EQ(form.lastMode, vbFormControlMenu);
    EXPECT_EQ(form.isLoaded(), !GetParam().closed);
    if (!GetParam().closed) {
        EXPECT_TRUE(form.window()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Close, CloseRequests,
                         ::testing::Values(CloseCase{"Refused", 1, false},
                                           CloseCase{"Accepted", 0, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
