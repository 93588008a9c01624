// A careless user on a real X session: starts the program, then for 25 s
// clicks, types, closes, minimises, resizes and activates its windows at
// random from a seed, then presses a key every 300 ms until the program ends.
// Passes when the program exits with status 0 within 45 s of the random part,
// never crashes, and never stays alive for more than 3 s with none of its
// windows shown. A failure prints the seed and the last actions; the same
// seed replays the same actions.
//
//   careless-user --seed N [--verbose] [PROGRAM]     (PROGRAM defaults to $ONLYAGAME)
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "CarelessUser.h"

namespace careless {
namespace {

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
            seeded = end != nullptr && *end == '\0';
        } else if (word == "--verbose") {
            options.verbose = true;
        } else if (!word.starts_with("-") && options.program.empty()) {
            options.program = word;
        } else {
            return std::nullopt;
        }
    }
    if (options.program.empty()) {
        if (const char* fromEnv = std::getenv("ONLYAGAME")) {
            options.program = fromEnv;
        }
    }
    if (!seeded || options.program.empty()) {
        return std::nullopt;
    }
    return options;
}

}  // namespace
}  // namespace careless

int main(int argc, char** argv) {
    using namespace careless;
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: careless-user --seed N [--verbose] [PROGRAM]\n"
                     "       PROGRAM defaults to $ONLYAGAME\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    XConnection x;
    if (!x.usable()) {
        std::fprintf(stderr, "careless-user: cannot open the display\n");
        return 2;
    }
    if (!SyntheticInput{x}.available()) {
        std::fprintf(stderr, "careless-user: the X server offers no XTEST\n");
        return 2;
    }
    std::fflush(nullptr);  // the child must not print our buffered output again
    ChildProgram program{options->program};
    const auto start = Clock::now();
    if (!program.started()) {
        std::fprintf(stderr, "careless-user: cannot start %s\n", options->program.c_str());
        return 2;
    }
    CarelessUser user{x, program, *options, start};
    return user.run(options->seed) ? 0 : 1;
}
