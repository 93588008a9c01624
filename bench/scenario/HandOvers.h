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

// The rows of the scenario's time line table (tests/e2e/timeline.txt, which the end-to-end test
// holds the program to): "what | event | title | nth | due", due in ms or a key's mark.
std::vector<HandOver> readHandOvers(const std::string& path);

}  // namespace bench
