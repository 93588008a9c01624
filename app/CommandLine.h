#pragma once

#include <optional>
#include <string>

namespace app {

// The program takes no command line: it always plays its show. Only the two
// questions every program of a Debian system answers get an answer instead,
// before anything else starts. Returns the text to print on standard output
// (after which the program ends with status 0), or nothing when the show
// should run. The first of --help and --version wins; every other argument is
// ignored, and so is everything after "--".
std::optional<std::string> commandLineReply(int argc, const char* const* argv);

}  // namespace app
