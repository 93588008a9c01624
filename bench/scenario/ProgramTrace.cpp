/*
 * Parses a request trace file line by line into three lists, converted from nanoseconds to
 * microseconds: event loop wake-ups, libxcb polls and map/unmap/destroy requests, each chosen by
 * the line's first word. The query methods then search these lists.
 */
#include "ProgramTrace.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

Micros micros(long long nanos) {
    // Truncates, so 1'234'567 ns gives 1234 µs.
    return nanos / 1000;
}

}  // namespace

ProgramTrace ProgramTrace::read(const std::string& path) {
    std::ifstream file{path};
    if (!file) {
        throw std::runtime_error("no request trace in " + path);
    }
    ProgramTrace trace;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields{line};
        std::string kind;
        long long at = 0;
        fields >> kind >> at;
        // An empty line reads as kind "" and throws as unknown.
        if (kind == "wake") {
            trace.m_wakeUps.push_back(micros(at));
        } else if (kind == "libxcb-poll") {
            trace.m_libxcbPolls.push_back(micros(at));
        } else if (kind == "map" || kind == "unmap" || kind == "destroy") {
            long long wire = -1;
            Request request{kind == "map", micros(at), std::nullopt, 0};
            // The window is read in hex, matching the 0x form on the line; a wire stamp of -1
            // leaves onWire empty.
            fields >> wire >> std::hex >> request.window;
            if (wire >= 0) {
                request.onWire = micros(wire);
            }
            trace.m_requests.push_back(request);
        } else if (kind == "lost") {
            // A "lost" line means records were dropped, so the whole trace is refused.
            throw std::runtime_error(path + ": the trace ran out of room");
        } else {
            throw std::runtime_error(path + ": unknown line: " + line);
        }
    }
    return trace;
}

std::optional<Micros> ProgramTrace::wakeUpBefore(Micros at) const {
    // upper_bound needs m_wakeUps in ascending order. With {10, 20, 30}, an at of 25 or 20 gives
    // 20, and an at of 5 gives none.
    const auto after = std::upper_bound(m_wakeUps.begin(), m_wakeUps.end(), at);
    if (after == m_wakeUps.begin()) {
        return std::nullopt;
    }
    return *std::prev(after);
}

std::size_t ProgramTrace::libxcbPollsBetween(Micros from, Micros to) const {
    // Counts inclusively at both ends and scans every poll, so the order of the polls does not
    // matter.
    return static_cast<std::size_t>(
        std::count_if(m_libxcbPolls.begin(), m_libxcbPolls.end(),
                      [&](Micros at) { return from <= at && at <= to; }));
}

std::optional<ProgramTrace::Request> ProgramTrace::firstMap(unsigned window) const {
    for (const Request& request : m_requests) {
        if (request.window == window && request.maps) {
            return request;
        }
    }
    return std::nullopt;
}

std::optional<ProgramTrace::Request> ProgramTrace::firstRemoval(unsigned window,
                                                                Micros after) const {
    for (const Request& request : m_requests) {
        // The after bound is inclusive, and unmaps and destroys both count; the first match in
        // file order wins.
        if (request.window == window && !request.maps && request.asked >= after) {
            return request;
        }
    }
    return std::nullopt;
}

}  // namespace bench
