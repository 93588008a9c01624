/*
 * Reads a pipe-separated time line table into HandOver rows, then turns each unmap row into a
 * Screen: the map row of the same title and nth gives its start, and the map row sharing its key
 * gives the screen that follows.
 */
#include "HandOvers.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // Keeps the span from the first to the last non-blank character; "  ab \t" gives first 2 and
    // last 3, so substr(2, 2) is "ab".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in{line};
    // An empty field between two bars stays as an empty string, but a trailing bar adds none:
    // "a||b" gives three fields, "a|b|" gives two.
    for (std::string field; std::getline(in, field, '|');) {
        out.push_back(trimmed(field));
    }
    return out;
}

}  // namespace

std::vector<HandOver> readHandOvers(const std::string& path) {
    std::ifstream file{path};
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<HandOver> rows;
    for (std::string line; std::getline(file, line);) {
        // The '#' test looks at the untrimmed line, so only a '#' in the first column marks a
        // comment.
        if (trimmed(line).empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string> f = fields(line);
        if (f.size() != 5) {
            throw std::runtime_error(path + ": not five fields: " + line);
        }
        HandOver row{f[0], f[1], f[2], std::stoi(f[3]), std::nullopt, {}};
        // An all-digit due is milliseconds and anything else becomes the key; an empty due counts
        // as all digits, so std::stod throws std::invalid_argument.
        if (f[4].find_first_not_of("0123456789") == std::string::npos) {
            row.nominalMs = std::stod(f[4]);
        } else {
            row.key = f[4];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Screen> screensOf(const std::vector<HandOver>& table) {
    std::vector<Screen> screens;
    for (const HandOver& gone : table) {
        if (gone.kind != "unmap") {
            continue;
        }
        const auto shown = std::find_if(table.begin(), table.end(), [&](const HandOver& row) {
            return row.kind == "map" && row.title == gone.title && row.nth == gone.nth;
        });
        // A screen that no map row shows starts at 0, like the splash; a map row due at a key
        // gives no start, so the interval stays empty.
        const std::optional<double> shownAt =
            shown == table.end() ? std::optional<double>{0} : shown->nominalMs;
        std::string name = gone.what;
        // "Splash gone" names the screen "Splash".
        if (const auto suffix = name.rfind(" gone"); suffix != std::string::npos) {
            name.erase(suffix);
        }
        Screen screen{name, gone.title, gone.nth, std::nullopt, {}, 0};
        if (gone.nominalMs && shownAt) {
            // An unmap due at 5000 against a map at 3000 gives 2000 ms on screen.
            screen.intervalMs = *gone.nominalMs - *shownAt;
        }
        if (!gone.key.empty()) {
            const auto next = std::find_if(table.begin(), table.end(), [&](const HandOver& row) {
                return row.kind == "map" && row.key == gone.key;
            });
            if (next != table.end()) {
                screen.nextTitle = next->title;
                screen.nextNth = next->nth;
            }
        }
        screens.push_back(std::move(screen));
    }
    return screens;
}

}  // namespace bench
