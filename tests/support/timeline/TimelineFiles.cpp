#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/timeline/ScenarioTimeline.h"

// Writes what the scenario's forms say of its time line, for what cannot
// read the forms themselves: the hand-over table of the end-to-end tests and
// the bench, the timers of the bench's floor program, and the timers of the
// end-to-end scripts.
// Usage: scenario-timeline table|timers|shell OUT
int main(int argc, char** argv) {
    const std::map<std::string, std::string (*)()> kinds{
        {"table", scenario_timeline::handOverTable},
        {"timers", scenario_timeline::timersHeader},
        {"shell", scenario_timeline::timersForShell}};
    const auto kind = argc == 3 ? kinds.find(argv[1]) : kinds.end();
    if (kind == kinds.end()) {
        std::fprintf(stderr, "usage: scenario-timeline table|timers|shell OUT\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    out << kind->second();
    out.close();
    if (!out) {
        std::fprintf(stderr, "scenario-timeline: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
