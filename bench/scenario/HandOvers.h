#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One hand-over of the scenario as the window watcher sees it.
struct HandOver {
    std::string what;
    std::string kind;                 // the watcher's event: map or unmap
    std::string title;                // of the window
    int nth{1};                       // which window of that title
    std::optional<double> nominalMs;  // after the splash's map; none: at the key's mark
    std::string key;
};

// A screen of the scenario, from the table: how long it is due to stand.
struct Screen {
    std::string name;
    std::string title;
    int nth{1};
    std::optional<double> intervalMs;  // none: a key ends it
    // The screen that the key which ends this one shows, if any.
    std::string nextTitle;
    int nextNth{0};
};

// The rows of the scenario's time line table, which the build makes from the forms and the
// end-to-end test holds the program to: "what | event | title | nth | due", due in ms or a key's
// mark.
std::vector<HandOver> readHandOvers(const std::string& path);

// The screens that the table's rows take away, in that order; a screen that
// no row shows stands from the start, as the splash does.
std::vector<Screen> screensOf(const std::vector<HandOver>& table);

}  // namespace bench
