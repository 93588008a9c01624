/*
 * Answers the two command-line questions the program takes before anything else runs.
 * commandLineReply scans the arguments in order and returns the first reply text it finds:
 * helpText for --help, or versionText for --version, which combines the build's version string
 * with the text from sandbox::describeKernelLock. When neither option is found, it returns
 * nothing.
 */
#include "app/CommandLine.h"

#include <string_view>

#include "platform/sandbox/KernelLock.h"

namespace app {
namespace {

// Set by the build from the project's version, so that this answer and the
// package always agree.
constexpr std::string_view Version = ONLYAGAME_VERSION;

std::string helpText() {
    return "Usage: onlyagame [--help | --version]\n"
           "\n"
           "A harmless desktop prank. It plays one fixed show of imitation classic\n"
           "system windows: a system folder that seems to be deleted, then a shutdown\n"
           "that seems to fail. It deletes, writes and sends nothing.\n"
           "\n"
           "The show lasts about half a minute and ends on a key press; a second key\n"
           "closes the page that follows. Any other argument is ignored.\n";
}

std::string versionText() {
    return "onlyagame " + std::string(Version) +
           "\n"
           "A harmless desktop prank: it deletes, writes and sends nothing.\n" +
           sandbox::describeKernelLock() + "\n";
}

}  // namespace

std::optional<std::string> commandLineReply(int argc, const char* const* argv) {
    // Index 0 is the program's own path, so the scan starts at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Arguments after "--" are never examined: "x -- --help" returns nothing and the show
        // runs.
        if (argument == "--") {
            break;
        }
        if (argument == "--help") {
            return helpText();
        }
        if (argument == "--version") {
            return versionText();
        }
    }
    // No answer, for example with no arguments or with only unknown ones.
    return std::nullopt;
}

}  // namespace app
