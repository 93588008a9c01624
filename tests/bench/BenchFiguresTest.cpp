/*
 * Tests the bench figures. screensOf turns a table of hand-overs into screens with due intervals.
 * ProgramTrace reads a text trace of wake-ups, libxcb polls and window requests whose stamps are
 * read in thousandths. RunFigures joins a WindowTimeline, fed by a watcher script, with such a
 * trace to time when keys come. The TraceFile fixture gives each test a temporary trace file and
 * removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HandOvers.h"
#include "ProgramTrace.h"
#include "RunFigures.h"
#include "WindowTimeline.h"

namespace {

using bench::HandOver;
using bench::ProgramTrace;
using bench::RunFigures;
using bench::Screen;
using bench::WindowTimeline;

// The row is due at a fixed time and carries no key.
HandOver row(const char* what, const char* kind, const char* title, int nth, double dueMs) {
    return {what, kind, title, nth, dueMs, {}};
}

// The row comes with a key instead of a due time.
HandOver keyRow(const char* what, const char* kind, const char* title, int nth, const char* key) {
    return {what, kind, title, nth, std::nullopt, key};
}

TEST(ScreensOfTheTable, EachScreenIsDueFromItsShowToItsGoing) {
    const std::vector<HandOver> table = {
        row("splash gone", "unmap", "Splash", 1, 1500),
        row("dialog shown", "map", "Dialog", 1, 1500),
        row("view shown", "map", "View", 1, 6500),
        row("dialog gone", "unmap", "Dialog", 1, 6500),
        row("view gone", "unmap", "View", 1, 10500),
        row("page shown", "map", "Page", 1, 10500),
        keyRow("page gone", "unmap", "Page", 1, "key1"),
        keyRow("second page shown", "map", "Page", 2, "key1"),
        keyRow("second page gone", "unmap", "Page", 2, "key2"),
    };
    const std::vector<Screen> screens = bench::screensOf(table);

    struct Expected {
        const char* name;
        const char* title;
        int nth;
        std::optional<double> intervalMs;
        const char* nextTitle = "";  // shown by the key that ends it
        int nextNth = 0;
    };
    // A screen's interval runs from its show row's due time to its going row's: dialog 6500 − 1500
    // = 5000, view 10500 − 6500 = 4000. Screens ended by a key get no interval, and the first page
    // also names the screen that key1 shows.
    const std::vector<Expected> expected = {
        {"splash", "Splash", 1, 1500},  // no row shows it: it stands from the start
        {"dialog", "Dialog", 1, 5000},
        {"view", "View", 1, 4000},
        {"page", "Page", 1, std::nullopt, "Page", 2},
        {"second page", "Page", 2, std::nullopt},
    };
    ASSERT_EQ(screens.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(screens[i].name, expected[i].name);
        EXPECT_EQ(screens[i].title, expected[i].title);
        EXPECT_EQ(screens[i].nth, expected[i].nth);
        EXPECT_EQ(screens[i].intervalMs, expected[i].intervalMs);
        EXPECT_EQ(screens[i].nextTitle, expected[i].nextTitle);
        EXPECT_EQ(screens[i].nextNth, expected[i].nextNth);
    }
}

// A trace file of the test's own, gone with it.
class TraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bench-trace-XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        // Only the name is used, so the descriptor is closed at once and the file is reopened by
        // name.
        close(fd);
        m_path = pattern;
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    ProgramTrace read(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is flushed
        // before ProgramTrace reads the file.
        std::ofstream{m_path} << text;
        return ProgramTrace::read(m_path);
    }

    std::string m_path;
};

TEST_F(TraceFile, AHandOverStartsAtTheLastWakeUpBeforeItsRequest) {
    const ProgramTrace trace = read(
        "wake 1000000\n"
        "libxcb-poll 1200000\n"
        "wake 2000000\n"
        "libxcb-poll 2100000\n"
        "map 2500000 2900000 0x400007\n"
        "wake 3000000\n");
    EXPECT_EQ(trace.wakeUps(), 3U);
    EXPECT_EQ(trace.libxcbPolls(), 2U);
    // 2500000 in the file reads as 2500. A wake-up at the asked time itself counts, and none lies
    // before 999.
    EXPECT_EQ(trace.wakeUpBefore(2500), 2000);
    EXPECT_EQ(trace.wakeUpBefore(2000), 2000);
    EXPECT_EQ(trace.wakeUpBefore(999), std::nullopt);
    // Only the poll at 2100 lies between 2000 and 2900; the one at 1200 does not.
    EXPECT_EQ(trace.libxcbPollsBetween(2000, 2900), 1U);
    const auto map = trace.firstMap(0x400007);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->asked, 2500);
    EXPECT_EQ(map->onWire, 2900);
    EXPECT_EQ(trace.firstMap(0x400008), std::nullopt);
}

TEST_F(TraceFile, AWindowGoesByItsFirstUnmapOrDestroyAfterItsMap) {
    const ProgramTrace trace = read(
        "unmap 1000000 1100000 0x400007\n"
        "map 2000000 2100000 0x400007\n"
        "map 2000000 -1 0x400009\n"
        "destroy 5000000 5100000 0x400007\n"
        "unmap 6000000 6100000 0x400007\n");
    // The unmap at 1000 comes before the map at 2000 and is skipped. The destroy at 5000 is the
    // first removal after that map.
    const auto gone = trace.firstRemoval(0x400007, 2000);
    ASSERT_TRUE(gone.has_value());
    EXPECT_FALSE(gone->maps);
    EXPECT_EQ(gone->asked, 5000);
    const auto neverSent = trace.firstMap(0x400009);
    ASSERT_TRUE(neverSent.has_value());
    // An on-wire stamp of −1 means the request was never sent.
    EXPECT_EQ(neverSent->onWire, std::nullopt);
}

TEST_F(TraceFile, ATraceThatLostStampsOrHoldsAStrangeLineIsRefused) {
    // A "lost" line and an unknown "sleep" line each make the read throw.
    for (const char* text : {"wake 1000\nlost 12\n", "wake 1000\nsleep 2000\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(read(text), std::runtime_error);
    }
}

// The key that ends the black screen shows the page, and the black screen
// stays until the page is on the screen: the key came when the page was asked
// for, not when the black screen went. The page, the last screen, goes with
// its key.
TEST_F(TraceFile, AKeyComesWhenTheScreenItShowsIsAskedForOrElseWhenItsScreenGoes) {
    const ProgramTrace trace = read(
        "wake 1000000\n"
        "map 1100000 1200000 0x400010\n"
        "wake 5000000\n"
        "map 5100000 5200000 0x400020\n"
        "wake 5300000\n"
        "unmap 5400000 5500000 0x400010\n"
        "wake 7000000\n"
        "unmap 7100000 7200000 0x400020\n");
    const std::filesystem::path watcher = m_path + ".watch";
    // Each watcher line gives a time, an event, a window, 77 and a title. The second page appears
    // at 5400, before the black screen goes at 5600.
    std::ofstream{watcher} << "#!/bin/sh\n"
                              "echo '0 ready'\n"
                              "echo '1300 map 0x400010 77 Page'\n"
                              "echo '5400 map 0x400020 77 Page'\n"
                              "echo '5600 unmap 0x400010 77 Page'\n"
                              "echo '7300 unmap 0x400020 77 Page'\n";
    // owner_all lets the script be run.
    std::filesystem::permissions(watcher, std::filesystem::perms::owner_all);
    WindowTimeline windows{watcher};
    // The figures are built only after all four events have arrived.
    ASSERT_TRUE(windows.waitFor([&] { return windows.events().size() == 4; }, 10'000));
    std::filesystem::remove(watcher);
    const RunFigures figures{windows, windows, trace, 77};

    const std::vector<Screen> screens = bench::screensOf({
        keyRow("page gone", "unmap", "Page", 1, "key1"),
        keyRow("second page shown", "map", "Page", 2, "key1"),
        keyRow("second page gone", "unmap", "Page", 2, "key2"),
    });
    ASSERT_EQ(screens.size(), 2U);
    // Screen 0 runs from the wake-up at 1000 before its map to the wake-up at 5000 before the
    // second page's request, a span of 4000. Screen 1 runs from 5000 to the wake-up at 7000 before
    // its own unmap, a span of 2000. Timing the key at the black screen's unmap would have used
    // the wake-up at 5300 instead.
    EXPECT_EQ(figures.untilKeyMs(screens[0]), 4.0);
    EXPECT_EQ(figures.untilKeyMs(screens[1]), 2.0);
}

}  // namespace
