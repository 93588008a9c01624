#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "HandOvers.h"
#include "tests/support/timeline/ScenarioTimeline.h"

// The table of hand-overs that the build writes for the end-to-end tests and
// the bench: read as they read it, each screen stands as long as its forms'
// timers keep it, and the file is the one the forms give now.
namespace {

namespace timeline = scenario_timeline;

struct ScreenCase {
    const char* title;
    int nth;
    std::optional<double> standsMs;  // none: a key ends it
};

std::vector<ScreenCase> screenCases() {
    const timeline::Timers& t = timeline::timers();
    const double bars = (t.fileBarTicks + t.folderBarTicks) * t.barTickMs;
    return {{"Please Wait..", 1, t.splashMs},
            {"Confirm Folder Delete", 1, t.questionMs},
            {"C:\\etc", 1, bars},
            // Shown at the folder view's first tick, gone with it.
            {"Deleting...", 1, bars - t.barTickMs},
            {"Shut Down Windows", 1, t.shutDownMs},
            {"Form1", 1, std::nullopt},
            {"Form1", 2, std::nullopt}};
}

TEST(TimelineTable, EachScreenStandsAsLongAsItsFormsTimersKeepIt) {
    const std::vector<bench::Screen> screens =
        bench::screensOf(bench::readHandOvers(TIMELINE_TABLE));
    for (const ScreenCase& c : screenCases()) {
        const auto screen = std::find_if(screens.begin(), screens.end(), [&c](const auto& s) {
            return s.title == c.title && s.nth == c.nth;
        });
        ASSERT_NE(screen, screens.end()) << c.title << " #" << c.nth;
        EXPECT_EQ(screen->intervalMs, c.standsMs) << c.title << " #" << c.nth;
    }
    EXPECT_EQ(screens.size(), screenCases().size());
}

TEST(TimelineTable, ItsRowsComeInTheOrderOfTheirTimes) {
    double last = 0;
    for (const bench::HandOver& row : bench::readHandOvers(TIMELINE_TABLE)) {
        if (row.nominalMs) {
            EXPECT_GE(*row.nominalMs, last) << row.what;
            last = *row.nominalMs;
        }
    }
}

TEST(TimelineTable, TheBuiltTableIsTheOneTheFormsGiveNow) {
    std::ifstream file{TIMELINE_TABLE};
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), timeline::handOverTable());
}

}  // namespace
