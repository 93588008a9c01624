/*
 * Drives the animation control through its Win32-style entry points. It covers class registration,
 * window creation under picture boxes and forms, and ACM_OPENA from files and from the shell
 * library's resource. It also covers ACM_PLAY and ACM_STOP against the fixture's virtual clock,
 * key-colour transparency, destruction, window rectangles and library reference counts. The
 * Control fixture registers the class and writes a TestClip file into a temporary folder, and
 * openTestClip opens it in a window under the Framed box. Timing is checked by advancing the clock
 * to the middle of a frame period and reading the widget's current frame.
 */
#include <QImage>
#include <QTemporaryDir>
#include <climits>
#include <functional>

#include "platform/forms/Globals.h"
#include "platform/win32/DriveMapping.h"
#include "platform/win32/ModuleTable.h"
#include "platform/win32/WindowTable.h"
#include "tests/animctl/AnimationTest.h"
#include "tests/animctl/TestClip.h"

using namespace win32;

namespace animctl_test {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr LPARAM kWholeClip = 0xFFFF << 16;  // from frame 0 to the last

// Packs from into the low word and to into the high word; for example, range(1, 3) is 0x00030001.
LPARAM range(int from, int to) {
    return static_cast<LPARAM>((to << 16) | from);
}

// The control and a clip file to open in it.
class Control : public AnimationTest {
protected:
    // The folder must exist before a clip is written into it, and the class is registered so
    // creation succeeds.
    void SetUp() override {
        AnimationTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        registerClass();
    }

    // A window in the Framed box with the test clip open; the path stays alive
    // for as long as the open message reads it.
    HWND openTestClip(DWORD style, const TestClip& clip = {}) {
        // A reply of 0 fails the test through EXPECT_NE, but the window is still returned to the
        // caller.
        path = writeClip(folder, "clip.avi", clip.bytes()).toLocal8Bit();
        const HWND window = create(shownStage().Framed, style, forms::App.hInstance());
        EXPECT_NE(SendMessageA(window, ACM_OPENA, 0, reinterpret_cast<LPARAM>(path.constData())),
                  0);
        return window;
    }

    QTemporaryDir folder;
    QByteArray path;
};

// A registration call, the value it must return and whether SysAnimate32 windows can be created
// after it.
struct Registration {
    const char* name;
    std::function<BOOL()> call;
    BOOL reply;
    bool classExists;
};

class Registrations : public AnimationTest, public ::testing::WithParamInterface<Registration> {};

TEST_P(Registrations, TheClassExistsOnlyAfterAValidRegistration) {
    Stage& form = shownStage();
    // Fails before any call, since AnimationTest::SetUp reset the class registry and this fixture
    // registers nothing itself.
    EXPECT_EQ(create(form.Framed, kChild, forms::App.hInstance()), 0u) << "before registration";
    EXPECT_EQ(GetParam().call(), GetParam().reply);
    EXPECT_EQ(create(form.Framed, kChild, forms::App.hInstance()) != 0, GetParam().classExists);
}

BOOL initEx(DWORD size, DWORD classes) {
    // The first field is the record's size; only 8 is accepted, as the WrongRecordSize case shows.
    const INITCOMMONCONTROLSEX init{size, classes};
    return InitCommonControlsEx(&init);
}

// 0xFF includes the animation class bit and 0x7F leaves out only that bit. The call still returns
// TRUE when the animation class is not among those asked for.
INSTANTIATE_TEST_SUITE_P(
    Calls, Registrations,
    ::testing::Values(
        Registration{"AnimateClass", [] { return initEx(8, ICC_ANIMATE_CLASS); }, TRUE, true},
        Registration{"AmongOthers", [] { return initEx(8, 0xFF); }, TRUE, true},
        Registration{"OtherClassesOnly", [] { return initEx(8, 0x7F); }, TRUE, false},
        Registration{"WrongRecordSize", [] { return initEx(12, ICC_ANIMATE_CLASS); }, FALSE, false},
        Registration{"NoRecord", [] { return InitCommonControlsEx(nullptr); }, FALSE, false},
        Registration{"OldEntryPoint",
                     [] {
                         // The old entry point takes no record and returns nothing, so the lambda
                         // supplies TRUE; it must still register the class.
                         InitCommonControls();
                         return TRUE;
                     },
                     TRUE, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Control, CreatesAChildInThePictureBoxClientArea) {
    Stage& form = shownStage();
    // The class is found whatever the case of its name, and the table stores it as SysAnimate32.
    const HWND window = CreateWindowExA(0, "sysanimate32", "", kChild, 3, 4, 50, 20,
                                        form.Framed.hWnd(), 0, forms::App.hInstance(), nullptr);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowTable::instance().className(window), "SysAnimate32");
    QWidget* widget = animation(window);
    ASSERT_NE(widget, nullptr);
    // The widget goes into the box's client child, so its 3,4 position is measured inside the
    // border.
    EXPECT_EQ(widget->parentWidget(), clientOf(form.Framed));
    EXPECT_EQ(widget->geometry(), QRect(3, 4, 50, 20));
    EXPECT_TRUE(widget->isVisible());
    // Mouse events pass through the control to whatever is under it.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Without WS_VISIBLE the window exists but stays hidden.
    const HWND hidden = create(form.Framed, WS_CHILD, forms::App.hInstance());
    ASSERT_NE(hidden, 0u);
    EXPECT_FALSE(animation(hidden)->isVisible());
}

TEST_F(Control, RefusesWhatIsNotAChildOfOurs) {
    Stage& form = shownStage();
    const HWND parent = form.Framed.hWnd();
    // A handle for another program's window, known to the table only as foreign.
    const HWND foreign = WindowTable::instance().handleOfForeign(0x2a00007, "xterm");
    const HINSTANCE instance = forms::App.hInstance();
    // Each bad request must reply with a zero handle and leave no widget behind, which the last
    // check confirms.
    EXPECT_EQ(CreateWindowExA(0, "SysAnimate32", "", WS_VISIBLE, 0, 0, 0, 0, parent, 0, instance,
                              nullptr),
              0u)
        << "not a child";
    EXPECT_EQ(CreateWindowExA(0, "SysAnimate32", "", kChild, 0, 0, 0, 0, 0, 0, instance, nullptr),
              0u)
        << "no parent";
    EXPECT_EQ(
        CreateWindowExA(0, "SysAnimate32", "", kChild, 0, 0, 0, 0, foreign, 0, instance, nullptr),
        0u)
        << "another program's window";
    EXPECT_EQ(
        CreateWindowExA(0, "SysListView32", "", kChild, 0, 0, 0, 0, parent, 0, instance, nullptr),
        0u)
        << "a class never registered";
    // animationsIn lets the event loop turn first, so a widget whose deletion is pending is not
    // counted.
    EXPECT_EQ(animationsIn(form.Framed), 0);
}

TEST_F(Control, AFormIsAParentToo) {
    Stage& form = shownStage();
    const HWND window = CreateWindowExA(0, "SysAnimate32", "", kChild, 0, 0, 0, 0, form.hWnd(), 0,
                                        forms::App.hInstance(), nullptr);
    ASSERT_NE(window, 0u);
    // A form's handle as parent puts the control into the form's client widget.
    EXPECT_EQ(animation(window)->parentWidget()->objectName(), "client");
}

TEST_F(Control, OpeningTakesTheClipSizeAndShowsTheFirstFrame) {
    const HWND window = openTestClip(kChild);
    animate::AnimationWidget* widget = animation(window);
    // Without ACS_CENTER the window takes the clip's 16 × 8 size and shows frame 0, not playing
    // until asked.
    EXPECT_EQ(widget->size(), QSize(16, 8));
    EXPECT_EQ(widget->currentFrame(), 0);
    EXPECT_FALSE(widget->isPlaying());
    EXPECT_EQ(widget->frameCount(), 5);
}

TEST_F(Control, CentredKeepsItsSizeAndAutoPlayStartsAtOnce) {
    Stage& form = shownStage();
    // The clip is a resource of the loaded shell library, so the window's instance is that
    // library's handle.
    const HWND window = CreateWindowExA(0, "SysAnimate32", "", kChild | ACS_CENTER | ACS_AUTOPLAY,
                                        0, 0, 200, 50, form.Framed.hWnd(), 0,
                                        ModuleTable::instance().load("Shell32.dll"), nullptr);
    ASSERT_NE(SendMessageA(window, ACM_OPENA, 0, ModuleTable::kFileDeleteClip), 0);
    animate::AnimationWidget* widget = animation(window);
    // With ACS_CENTER the window keeps its 200 × 50 size while the frame is 272 × 60; with
    // ACS_AUTOPLAY playing starts on open.
    EXPECT_EQ(widget->size(), QSize(200, 50));
    EXPECT_EQ(widget->frameSize(), QSize(272, 60));
    EXPECT_TRUE(widget->isPlaying());
}

// A failing open: the message to send, given the window and the temporary folder.
struct FailedOpen {
    const char* name;
    std::function<LRESULT(HWND window, const QTemporaryDir& folder)> send;
};

class FailedOpens : public Control, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(FailedOpens, ReplyZeroAndLeaveTheWindowEmpty) {
    // The window first has the test clip open and autoplaying, so a failed open must also close it
    // and stop its timer.
    const HWND window = openTestClip(kChild | ACS_AUTOPLAY);
    EXPECT_EQ(GetParam().send(window, folder), 0);
    EXPECT_FALSE(animation(window)->isOpen());
    EXPECT_FALSE(animation(window)->isPlaying());
    EXPECT_EQ(clock.activeCount(), 0u);
}

LRESULT openPath(HWND window, const QString& windowsPath) {
    // The bytes must stay alive during SendMessageA, since lParam carries only their address.
    const QByteArray path = windowsPath.toLocal8Bit();
    return SendMessageA(window, ACM_OPENA, 0, reinterpret_cast<LPARAM>(path.constData()));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FailedOpens,
    ::testing::Values(
        FailedOpen{"ProgramHoldsNoClip",
                   [](HWND w, const QTemporaryDir&) {
                       // wParam 0 leaves the window's own instance, the program, which holds no
                       // such clip.
                       return SendMessageA(w, ACM_OPENA, 0, ModuleTable::kFileDeleteClip);
                   }},
        FailedOpen{"UnknownResource",
                   [](HWND w, const QTemporaryDir&) {
                       const HMODULE library = ModuleTable::instance().load("shell32.dll");
                       // The shell library is loaded but has no AVI resource 165.
                       return SendMessageA(w, ACM_OPENA, library, 165);
                   }},
        FailedOpen{"LibraryNotLoaded",
                   [](HWND w, const QTemporaryDir&) {
                       // The shell library's handle is used without loading the library first.
                       return SendMessageA(w, ACM_OPENA, ModuleTable::kShellLibrary,
                                           ModuleTable::kFileDeleteClip);
                   }},
        FailedOpen{"MissingFile",
                   [](HWND w, const QTemporaryDir& folder) {
                       // The Windows path is well formed, but no file exists there.
                       return openPath(w, win32::toWindowsPath(folder.filePath("none.avi")).path);
                   }},
        FailedOpen{"OtherDrive",
                   [](HWND w, const QTemporaryDir&) { return openPath(w, "D:\\a.avi"); }},
        FailedOpen{"NotAClip",
                   [](HWND w, const QTemporaryDir& folder) {
                       // 64 bytes of text under an .avi name; the reader must refuse them.
                       const std::vector<std::byte> text(64, std::byte{'x'});
                       return openPath(w, animctl_test::writeClip(folder, "text.avi", text));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Control, MessagesToNoWindowReplyZero) {
    for (const UINT message : {ACM_OPENA, ACM_PLAY, ACM_STOP}) {
        // Handle 0 names no window, so each message replies 0.
        EXPECT_EQ(SendMessageA(0, message, 0, ModuleTable::kFileDeleteClip), 0) << message;
    }
}

TEST_F(Control, FramesFollowTheClipPeriodInVirtualTime) {
    // Samples at 20, 60, 100, … ms, the middle of each 40 ms frame, expect frames 0 to 4; the
    // whole-clip play loops, so the sample at 220 ms shows frame 0 again.
    const HWND window = openTestClip(kChild);  // 5 frames of 40 ms
    // A repeat count of -1 plays until stopped.
    ASSERT_NE(SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), kWholeClip), 0);
    animate::AnimationWidget* widget = animation(window);
    for (int step = 0; step < 12; ++step) {
        clock.advanceTo(step * 40.0 + 20.0);
        EXPECT_EQ(widget->currentFrame(), step % 5) << "at " << clock.nowMs() << " ms";
    }
    EXPECT_TRUE(widget->isPlaying());
}

TEST_F(Control, TheBuiltInClipKeepsItsUnevenPeriodWithoutDrift) {
    Stage& form = shownStage();
    const HWND window =
        create(form.Framed, kChild | ACS_AUTOPLAY, ModuleTable::instance().load("Shell32.dll"));
    ASSERT_NE(SendMessageA(window, ACM_OPENA, 0, ModuleTable::kFileDeleteClip), 0);
    animate::AnimationWidget* widget = animation(window);
    ASSERT_EQ(widget->frameCount(), 24);
    // 66 667 µs a frame: a whole-millisecond timer would be a frame behind
    // after 200 frames.
    for (const int frame : {1, 23, 24, 47, 200, 201}) {
        // Frame n starts at n × 66.667 ms. Both 1 ms after that start and 1 ms before the next
        // one, the widget must show n mod 24; for example, frame 200 starts at 13 333.4 ms.
        clock.advanceTo(frame * 66.667 + 1.0);
        EXPECT_EQ(widget->currentFrame(), frame % 24) << "frame " << frame;
        clock.advanceTo(frame * 66.667 - 1.0 + 66.667);
        EXPECT_EQ(widget->currentFrame(), frame % 24) << "just before frame " << frame + 1;
    }
}

TEST_F(Control, ARepeatCountPlaysTheRangeThatOftenAndStopsOnItsLastFrame) {
    const HWND window = openTestClip(kChild);
    // wParam 2 is the repeat count, so frames 1 to 3 play twice.
    ASSERT_NE(SendMessageA(window, ACM_PLAY, 2, range(1, 3)), 0);
    animate::AnimationWidget* widget = animation(window);
    std::vector<int> seen;
    for (int step = 0; step < 9; ++step) {
        clock.advanceTo(step * 40.0 + 20.0);
        seen.push_back(widget->currentFrame());
    }
    // After two passes the range's last frame, 3, stays on show and the timer is gone.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 3, 3, 3}));
    EXPECT_FALSE(widget->isPlaying());
    EXPECT_EQ(clock.activeCount(), 0u);
}

TEST_F(Control, FromEqualToShowsThatFrameOnly) {
    const HWND window = openTestClip(kChild);
    // A one-frame range shows that frame at once and starts no play.
    ASSERT_NE(SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), range(3, 3)), 0);
    animate::AnimationWidget* widget = animation(window);
    EXPECT_EQ(widget->currentFrame(), 3);
    clock.advance(1000);
    EXPECT_EQ(widget->currentFrame(), 3);
    EXPECT_FALSE(widget->isPlaying());
}

TEST_F(Control, StopKeepsTheFrameOnShow) {
    const HWND window = openTestClip(kChild | ACS_AUTOPLAY);
    animate::AnimationWidget* widget = animation(window);
    // At 100 ms, 40 ms frames have reached frame 2, which runs from 80 to 120 ms.
    clock.advanceTo(100);  // frame 2 of 40 ms frames
    ASSERT_NE(SendMessageA(window, ACM_STOP, 0, 0), 0);
    clock.advance(1000);
    EXPECT_EQ(widget->currentFrame(), 2);
    EXPECT_FALSE(widget->isPlaying());
    EXPECT_EQ(clock.activeCount(), 0u);

    // Played again, it starts from the requested frame.
    ASSERT_NE(SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), kWholeClip), 0);
    // Play restarts at the range's first frame, 0, not at the stopped frame 2.
    EXPECT_EQ(widget->currentFrame(), 0);
}

TEST_F(Control, APlayRequestWhilePlayingLeavesThePlayRunning) {
    const HWND window = openTestClip(kChild | ACS_AUTOPLAY);
    animate::AnimationWidget* widget = animation(window);
    clock.advanceTo(60);
    // The request gets a non-zero reply but is ignored: at 100 ms the first play shows frame 2 and
    // is still running.
    EXPECT_NE(SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), range(0, 0)), 0);
    clock.advanceTo(100);
    EXPECT_EQ(widget->currentFrame(), 2);
    EXPECT_TRUE(widget->isPlaying());
}

class BadRanges : public Control, public ::testing::WithParamInterface<LPARAM> {};

TEST_P(BadRanges, ReplyZeroAndChangeNothing) {
    const HWND window = openTestClip(kChild);  // frames 0..4
    // Repeat count 1 with a bad range: the reply is 0, and the window stays on frame 0, not
    // playing.
    EXPECT_EQ(SendMessageA(window, ACM_PLAY, 1, GetParam()), 0);
    EXPECT_EQ(animation(window)->currentFrame(), 0);
    EXPECT_FALSE(animation(window)->isPlaying());
}

// Bad ranges for a 5-frame clip: from after to, to past the last frame 4, from past the last with
// a 0xFFFF end, and 0xFFFF as from.
INSTANTIATE_TEST_SUITE_P(Ranges, BadRanges,
                         ::testing::Values(range(3, 2), range(0, 5), range(5, 0xFFFF),
                                           range(0xFFFF, 0xFFFF)));

TEST_F(Control, NoClipNoPlay) {
    const HWND window = create(shownStage().Framed, kChild, forms::App.hInstance());
    // A window with no clip open refuses to play.
    EXPECT_EQ(SendMessageA(window, ACM_PLAY, static_cast<WPARAM>(-1), kWholeClip), 0);
}

struct KeyCase {
    const char* name;
    DWORD style;
    bool keyShowsBackground;
};

class KeyColour : public Control, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyColour, TransparentStyleShowsTheParentThroughTheKeyColour) {
    const HWND window = openTestClip(kChild | GetParam().style);
    // The box's client is grabbed whole, so the pixel under the control shows what the parent and
    // the control drew together.
    QWidget* client = clientOf(stage->Framed);
    const QImage shot = client->grab().toImage();
    const QRgb background = client->palette().color(QPalette::Window).rgb();
    // The check would prove nothing if the background already had the key colour.
    ASSERT_NE(background, TestClip::keyColour());
    const QPoint at = animation(window)->geometry().topLeft();
    // The opaque case shows the key colour itself at (0, 3), so that is where the frame has it;
    // (5, 3) shows frame 0's colour in either style.
    EXPECT_EQ(shot.pixel(at + QPoint(0, 3)),
              GetParam().keyShowsBackground ? background : QRgb{TestClip::keyColour()});
    EXPECT_EQ(shot.pixel(at + QPoint(5, 3)), QRgb{TestClip::frameColour(0)});
}

INSTANTIATE_TEST_SUITE_P(Styles, KeyColour,
                         ::testing::Values(KeyCase{"Transparent", ACS_TRANSPARENT, true},
                                           KeyCase{"Opaque", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Control, DestroyingEndsTheHandleAndTheTimerAtOnce) {
    const HWND window = openTestClip(kChild | ACS_AUTOPLAY);
    // The autoplaying control holds exactly one clock timer, and destroying the window must
    // release it at once.
    EXPECT_EQ(clock.activeCount(), 1u);
    EXPECT_EQ(DestroyWindow(window), TRUE);
    EXPECT_EQ(clock.activeCount(), 0u);
    EXPECT_FALSE(WindowTable::instance().isWindow(window));
    // A second destroy finds the handle gone and returns FALSE.
    EXPECT_EQ(DestroyWindow(window), FALSE);
    EXPECT_EQ(animationsIn(stage->Framed), 0);
}

TEST_F(Control, DestroyRefusesNoWindowAndTheFormsOwnWindows) {
    Stage& form = shownStage();
    EXPECT_EQ(DestroyWindow(0), FALSE);
    // The picture box's own window cannot be destroyed this way and stays valid.
    EXPECT_EQ(DestroyWindow(form.Framed.hWnd()), FALSE);
    EXPECT_TRUE(WindowTable::instance().isWindow(form.Framed.hWnd()));
}

TEST_F(Control, WindowRectIsTheOuterRectangleOnTheScreen) {
    Stage& form = shownStage();
    RECT box{};
    ASSERT_EQ(GetWindowRect(form.Framed.hWnd(), &box), TRUE);
    EXPECT_EQ(box.right - box.left, 289);
    EXPECT_EQ(box.bottom - box.top, 57);

    // A child moves in its parent's client area, inside the 2-px border.
    const HWND window = create(form.Framed, kChild, forms::App.hInstance());
    ASSERT_EQ(MoveWindow(window, 5, 6, 30, 20, TRUE), TRUE);
    RECT child{};
    ASSERT_EQ(GetWindowRect(window, &child), TRUE);
    // The child's screen position adds the box's 2-px border to its 5,6 offset in the client area.
    EXPECT_EQ(child.left, box.left + 2 + 5);
    EXPECT_EQ(child.top, box.top + 2 + 6);
    EXPECT_EQ(child.right - child.left, 30);
    EXPECT_EQ(child.bottom - child.top, 20);
}

TEST_F(Control, WindowRectOfAWindowNotOursLeavesTheRectangle) {
    const HWND foreign = WindowTable::instance().handleOfForeign(0x2a00009, "xterm");
    // A null handle, an unknown handle and another program's window: each call fails and leaves
    // the rectangle's fields as they were.
    for (const HWND window : {HWND{0}, HWND{0x7777}, foreign}) {
        RECT rect{1, 2, 3, 4};
        EXPECT_EQ(GetWindowRect(window, &rect), FALSE);
        EXPECT_EQ(rect.left, 1);
        EXPECT_EQ(rect.bottom, 4);
        EXPECT_EQ(MoveWindow(window, 0, 0, 1, 1, TRUE), FALSE);
    }
}

class LibraryNames : public AnimationTest,
                     public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(LibraryNames, OnlyTheShellLibraryLoads) {
    const auto [name, loads] = GetParam();
    // Names match whatever their case and with or without the .dll ending; every success returns
    // the same kShellLibrary handle.
    EXPECT_EQ(LoadLibraryA(name), loads ? ModuleTable::kShellLibrary : HMODULE{0});
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryNames,
                         ::testing::Values(std::pair{"Shell32.dll", true},
                                           std::pair{"SHELL32.DLL", true},
                                           std::pair{"shell32", true},
                                           std::pair{"user32.dll", false},
                                           std::pair{"Shell32.dl", false}, std::pair{"", false}));

TEST_F(Control, TheLibraryStaysUntilItsLastReferenceIsFreed) {
    const HMODULE first = LoadLibraryA("Shell32.dll");
    const HMODULE second = LoadLibraryA("shell32.dll");
    EXPECT_EQ(first, second);
    // Two loads make two references: the first free leaves resource 164 readable, the second
    // unloads the library, and a third free has nothing to release.
    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_TRUE(ModuleTable::instance().resource(first, "AVI", 164).has_value());
    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_FALSE(ModuleTable::instance().resource(first, "AVI", 164).has_value());
    EXPECT_EQ(FreeLibrary(first), FALSE);
    EXPECT_EQ(FreeLibrary(0), FALSE);
}

}  // namespace
}  // namespace animctl_test
