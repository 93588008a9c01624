/*
 * Tests mAVICtrl::OpenAnimation, which opens a clip into an animation window under a given parent
 * window. The clip comes either from a resource of a shell library or from a file. Each case calls
 * it and then inspects the wrapper's static state, the module reference count, the window table
 * and the widget that AnimationTest finds for a window handle. The cases cover placement and
 * centring, reading the autoplay argument as a boolean, repeated calls, and how failures in
 * loading, opening or centring leave no window, library reference or running timer behind.
 */
#include <QTemporaryDir>
#include <climits>

#include "forms/deletion/mAVICtrl.h"
#include "forms/deletion/mAVICtrlState.h"
#include "platform/forms/Globals.h"
#include "platform/win32/ClassRegistry.h"
#include "platform/win32/DriveMapping.h"
#include "platform/win32/ModuleTable.h"
#include "platform/win32/WindowTable.h"
#include "tests/animctl/AnimationTest.h"
#include "tests/animctl/TestClip.h"

using namespace win32;

namespace animctl_test {
namespace {

class Wrapper : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // writeClip ignores a failed write, so without a usable folder the file cases would fail
        // far from their cause.
        ASSERT_TRUE(folder.isValid());
    }

    QString clipFile(const TestClip& clip) {
        return animctl_test::writeClip(folder, "clip.avi", clip.bytes());
    }
    // The state is static and outlives each call, so the handles it holds can be checked after the
    // wrapper has already destroyed or freed them.
    static const mAVICtrl::State& state() { return mAVICtrl::state(); }
    static int libraryReferences() {
        // Zero means every load of the shell library made by the wrapper was freed again.
        return ModuleTable::instance().references(ModuleTable::kShellLibrary);
    }
    static bool isWindow(HWND window) { return WindowTable::instance().isWindow(window); }

    QTemporaryDir folder;
};

TEST_F(Wrapper, TheDeletingDialogsCallPlaysTheShellClipCentredAndTransparent) {
    Stage& form = shownStage();
    // The fourth argument asks the wrapper to centre the window itself; the widget's own centre
    // style stays off, as checked below.
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true, 1, true));
    animate::AnimationWidget* widget = animation(state().mAnimWindow);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), clientOf(form.Framed));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->style().autoPlay);
    EXPECT_TRUE(widget->style().transparent);
    EXPECT_FALSE(widget->style().centre);
    EXPECT_EQ(state().mAnimLibrary, ModuleTable::kShellLibrary);
    EXPECT_EQ(libraryReferences(), 1);
    EXPECT_EQ(widget->frameCount(), 24);
    // 289 − 272 = 17 → 8.5 → 8; 57 − 60 = −3 → −1.5 → −2.
    EXPECT_EQ(widget->geometry(), QRect(8, -2, 272, 60));
    // The play request after the open does not freeze the clip on frame 0.
    clock.advanceTo(150);
    EXPECT_EQ(widget->currentFrame(), 2);
    EXPECT_TRUE(widget->isPlaying());
}

TEST_F(Wrapper, AFileClipComesWithTheProgramsInstanceAndNoLibrary) {
    Stage& form = shownStage();
    const QString path = clipFile(TestClip{});
    // The wrapper is given the drive-letter path that toWindowsPath produces, not the host path.
    ASSERT_TRUE(path.startsWith("C:\\")) << path.toStdString();
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), path, 0, false, 1, false));
    EXPECT_EQ(state().mAnimLibrary, 0u);
    EXPECT_EQ(libraryReferences(), 0);
    animate::AnimationWidget* widget = animation(state().mAnimWindow);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->frameCount(), 5);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 16, 8));
    // The program's own instance holds no clip resource.
    ModuleTable::instance().load("Shell32.dll");
    // Shell32 is loaded at this point, so the 0 comes from the window's own instance lacking the
    // resource, not from a missing library.
    EXPECT_EQ(SendMessageA(state().mAnimWindow, ACM_OPENA, 0, ModuleTable::kFileDeleteClip), 0);
}

// Each case pairs an autoplay value with whether it should read as true: nonzero numbers and
// "True" do, while zero, "0", empty and Null do not.
struct AutoPlay {
    const char* name;
    mAVICtrl::Variant value;
    bool plays;
};

class AutoPlayValues : public Wrapper, public ::testing::WithParamInterface<AutoPlay> {};

TEST_P(AutoPlayValues, ReadAsABoolean) {
    Stage& form = shownStage();
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true,
                                        GetParam().value, false));
    animate::AnimationWidget* widget = animation(state().mAnimWindow);
    EXPECT_EQ(widget->style().autoPlay, GetParam().plays);
    // Without autoplay the request for frames 0 to 0 shows the first frame only.
    clock.advance(500);
    EXPECT_EQ(widget->isPlaying(), GetParam().plays);
    // The current frame leaves 0 only while the clip plays.
    EXPECT_EQ(widget->currentFrame() != 0, GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Values, AutoPlayValues,
                         ::testing::Values(AutoPlay{"One", 1, true}, AutoPlay{"Zero", 0, false},
                                           AutoPlay{"Empty", std::monostate{}, false},
                                           AutoPlay{"Null", mAVICtrl::Null{}, false},
                                           AutoPlay{"True", true, true},
                                           AutoPlay{"Half", 0.5, true},
                                           AutoPlay{"TextTrue", QString("True"), true},
                                           AutoPlay{"TextZero", QString("0"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text that is no boolean is refused before any library load or window creation, so no reference
// is left to free.
TEST_F(Wrapper, AnAutoPlayValueThatIsNoBooleanFailsBeforeAnyWindow) {
    Stage& form = shownStage();
    EXPECT_FALSE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true,
                                         QString("sometimes"), false));
    EXPECT_EQ(animationsIn(form.Framed), 0);
    EXPECT_EQ(libraryReferences(), 0);
}

TEST_F(Wrapper, ALibraryThatDoesNotLoadCreatesNoWindow) {
    Stage& form = shownStage();
    EXPECT_FALSE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell33.dll", 164, true, 1, true));
    EXPECT_EQ(state().mAnimWindow, 0u);
    EXPECT_EQ(state().mAnimLibrary, 0u);
    EXPECT_EQ(animationsIn(form.Framed), 0);
}

// A missing resource in Shell32 fails after the library was loaded, whereas a missing file fails
// without any library.
struct RefusedOpen {
    const char* name;
    LONG resourceId;
    bool heldLibrary;
};

class RefusedOpens : public Wrapper, public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(RefusedOpens, FreeTheLibraryAndDestroyTheWindow) {
    Stage& form = shownStage();
    // A resource ID of 0 selects the file source, and that file is never written.
    const QString name = GetParam().resourceId != 0
                             ? QString("Shell32.dll")
                             : toWindowsPath(folder.filePath("missing.avi")).path;
    EXPECT_FALSE(
        mAVICtrl::OpenAnimation(form.Framed.hWnd(), name, GetParam().resourceId, true, 1, true));
    // The handle is kept in the state after the window is destroyed, so isWindow can prove the
    // window is gone.
    EXPECT_NE(state().mAnimWindow, 0u) << "a window was made";
    EXPECT_FALSE(isWindow(state().mAnimWindow));
    EXPECT_EQ(animationsIn(form.Framed), 0);
    // The library handle stays recorded even though its reference count has dropped back to 0.
    EXPECT_EQ(state().mAnimLibrary != 0, GetParam().heldLibrary);
    EXPECT_EQ(libraryReferences(), 0);
    // No clock timer may outlive the refused open.
    EXPECT_EQ(clock.activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusedOpens,
                         ::testing::Values(RefusedOpen{"NoSuchResource", 165, true},
                                           RefusedOpen{"NoSuchFile", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wrapper, NotCentredStaysAtTheClientOriginWithTheClipSize) {
    Stage& form = shownStage();
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, false, 1, true));
    EXPECT_EQ(animation(state().mAnimWindow)->geometry(), QRect(0, 0, 272, 60));
}

// box selects the parent through a member pointer. x is where the clip should land in that
// parent's client area after centring on the parent's outer width.
struct Centring {
    const char* name;
    forms::PictureBox Stage::*box;
    int clipWidth;
    int x;       // in the parent's client area
    int border;  // the parent's border: how far the clip sits off the outer centre
};

class Centrings : public Wrapper, public ::testing::WithParamInterface<Centring> {};

TEST_P(Centrings, WorkFromOuterSizesAndRoundHalvesToEven) {
    Stage& form = shownStage();
    forms::PictureBox& box = form.*(GetParam().box);
    const QString path =
        clipFile(TestClip{.width = GetParam().clipWidth, .height = 8, .frames = 2});
    ASSERT_TRUE(mAVICtrl::OpenAnimation(box.hWnd(), path, 0, true, 1, true));
    const QRect placed = animation(state().mAnimWindow)->geometry();
    // Outer height 57, clip 8: 49 / 2 = 24.5 → 24.
    EXPECT_EQ(placed, QRect(GetParam().x, 24, GetParam().clipWidth, 8));
    RECT parent{};
    RECT anim{};
    GetWindowRect(box.hWnd(), &parent);
    GetWindowRect(state().mAnimWindow, &anim);
    // The wrapper centres by outer sizes, so on screen the clip sits the border's width further
    // right than its client x.
    EXPECT_EQ(anim.left - parent.left, GetParam().border + GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, Centrings,
    ::testing::Values(Centring{"Outer289DownToEven", &Stage::Framed, 272, 8, 2},
                      Centring{"Outer291UpToEven", &Stage::Wider, 272, 10, 2},
                      Centring{"ClipWiderThanParent", &Stage::Framed, 289 + 15, -8, 2},
                      Centring{"NoBorder", &Stage::Flat, 272, 8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Wrapper, AnOverflowWhileCentringFailsAndCleansUp) {
    Stage& form = shownStage();
    // A 200-px box at the very top of the coordinate range: its height minus
    // the clip's bottom edge there exceeds 32 bits.
    ASSERT_EQ(MoveWindow(form.Tall.hWnd(), 0, INT_MIN + 10, 289, 200, TRUE), TRUE);
    RECT parent{};
    ASSERT_EQ(GetWindowRect(form.Tall.hWnd(), &parent), TRUE);
    // This confirms the move really reached the edge of the range; otherwise the open could
    // succeed and prove nothing about overflow.
    ASSERT_LT(static_cast<long long>(parent.top), static_cast<long long>(INT_MIN) + 100);
    EXPECT_FALSE(mAVICtrl::OpenAnimation(form.Tall.hWnd(), "Shell32.dll", 164, true, 1, true));
    EXPECT_FALSE(isWindow(state().mAnimWindow));
    EXPECT_EQ(animationsIn(form.Tall), 0);
    EXPECT_EQ(libraryReferences(), 0);
}

TEST_F(Wrapper, ASecondCallReplacesTheFirstWindow) {
    Stage& form = shownStage();
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true, 1, true));
    const HWND first = state().mAnimWindow;
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Wider.hWnd(), "Shell32.dll", 164, true, 1, true));
    // The first window goes even though the second call names a different parent.
    EXPECT_FALSE(isWindow(first));
    EXPECT_TRUE(isWindow(state().mAnimWindow));
    EXPECT_EQ(animationsIn(form.Framed), 0);
    EXPECT_EQ(animationsIn(form.Wider), 1);
}

TEST_F(Wrapper, ASecondCallDoesNotRegisterTheClassAgain) {
    Stage& form = shownStage();
    ASSERT_TRUE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true, 1, true));
    const HWND first = state().mAnimWindow;
    // Were the class registered again, the second window could be made.
    ClassRegistry::instance().reset();
    EXPECT_FALSE(mAVICtrl::OpenAnimation(form.Framed.hWnd(), "Shell32.dll", 164, true, 1, true));
    EXPECT_TRUE(state().mClassInitialised);
    // The earlier window is destroyed before the failed creation, so none is left.
    EXPECT_FALSE(isWindow(first));
    EXPECT_EQ(animationsIn(form.Framed), 0);
}

}  // namespace
}  // namespace animctl_test
