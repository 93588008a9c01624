#include <functional>
#include <string>

#include "platform/win32/WindowsDirectory.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

// The splash from the start of the program, with the folder that stands in
// for the Windows directory chosen by the test.
class Splash : public ScenarioTest {
protected:
    void TearDown() override {
        win32::WindowsDirectory::instance().reset();
        ScenarioTest::TearDown();
    }
    static void standIn(const QString& native) {
        win32::WindowsDirectory::instance().standIn(native);
    }
};

// gFolderName is the Windows directory's path from its fourth character on.
struct FolderCase {
    const char* name;
    QString native;  // the folder standing in for the Windows directory
    QString folderName;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderName : public Splash, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderName, IsThePathLessItsDrive) {
    standIn(GetParam().native);
    start();
    EXPECT_EQ(Terminate::gFolderName, GetParam().folderName);
    EXPECT_EQ(loaded(), "frmMain");
    EXPECT_TRUE(messageBoxes.empty()) << "no path is an error";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderName,
    ::testing::Values(FolderCase{"Etc", "/etc", "etc"},
                      FolderCase{"Windows", "/WINDOWS", "WINDOWS"},
                      FolderCase{"OneLetter", "/w", "w"}, FolderCase{"Nested", "/a/b", "a\\b"},
                      // C:\ is three characters: nothing is left of it.
                      FolderCase{"DriveRoot", "/", ""},
                      // A relative folder has no Windows path: the lookup fails.
                      FolderCase{"FailedLookup", "etc", ""},
                      // Longer than the first buffer of 512: the lookup asks again.
                      FolderCase{"Long", "/" + QString(600, u'x'), QString(600, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Splash, AFailedLookupNamesNoFolderAndStopsNothing) {
    standIn("etc");
    start();
    clock.advanceTo(scenario_timeline::moments().questionShown);
    EXPECT_EQ(frmDelAsk->Label1.Caption(),
              "Are you sure you want to delete folder '' and all its contents ?");
    clock.advanceTo(scenario_timeline::moments().deletingShown);
    EXPECT_EQ(loaded(), "frmDelShow frmDel");
    EXPECT_EQ(frmDel->Label1.Caption(), "Deleting  and all its contents");
    EXPECT_TRUE(messageBoxes.empty());
}

// Set once, by the splash's load: the folder view reads the directory again
// for its lists, and that leaves the name alone.
TEST_F(Splash, OnlyItsLoadSetsTheFolderName) {
    EXPECT_EQ(Terminate::GetWindowsFolder(), "C:\\etc");
    EXPECT_EQ(Terminate::gFolderName, "");
    start();
    EXPECT_EQ(Terminate::gFolderName, "etc");
    standIn("/usr");
    clock.advanceTo(scenario_timeline::moments().deletingShown);
    ASSERT_EQ(loaded(), "frmDelShow frmDel");
    EXPECT_EQ(frmDelShow->Caption(), "C:\\usr");
    EXPECT_EQ(Terminate::gFolderName, "etc");
}

// The user cannot close the splash: every close is refused, its timer runs on
// untouched, and it hands over to the question once, at its time.
struct CloseCase {
    const char* name;
    double at;
    std::function<void()> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedClose : public Splash, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RefusedClose, LeavesTheSplashUpAndItsHandOverOnTime) {
    watchLives();
    start();
    clock.advanceTo(GetParam().at);
    GetParam().close();
    settle();
    ASSERT_EQ(loaded(), "frmMain");
    EXPECT_TRUE(frmMain->window()->isVisible());
    clock.advanceTo(scenario_timeline::moments().questionShown - 0.1);
    EXPECT_EQ(lives(), "+frmMain");
    clock.advanceTo(scenario_timeline::moments().questionShown);
    EXPECT_EQ(lives(), "+frmMain +frmDelAsk -frmMain") << "the question comes before it goes";
    EXPECT_EQ(loaded(), "frmDelAsk");
}

const auto closeBox = []() { frmMain->window()->close(); };
const auto unloadInCode = []() { forms::Runtime::instance().dispatch([] { Unload(*frmMain); }); };

INSTANTIATE_TEST_SUITE_P(
    Splash, RefusedClose,
    ::testing::Values(CloseCase{"CloseBoxAtOnce", 0, closeBox},
                      CloseCase{"CloseBox", scenario_timeline::timers().splashMs / 2.0, closeBox},
                      CloseCase{"CloseBoxJustBeforeTheTimer",
                                scenario_timeline::timers().splashMs - 1.0, closeBox},
                      CloseCase{"UnloadInCode", scenario_timeline::timers().splashMs / 2.0,
                                unloadInCode}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
