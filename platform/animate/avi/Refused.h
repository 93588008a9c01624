#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

namespace avi {

// Thrown by the parsing steps at the first fault; the reader's entry point turns it into a
// Refusal, so no half-read clip ever leaves the library.
class Refused : public std::runtime_error {
public:
    explicit Refused(const std::string& reason) : std::runtime_error(reason) {}
};

// Joins the parts of a reason; the standard library here predates std::format.
template <typename... Parts>
std::string reason(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

}  // namespace avi
