#include "RunFigures.h"

namespace bench {
namespace {

double ms(Micros span) {
    return static_cast<double>(span) / 1000;
}

}  // namespace

std::optional<double> RunFigures::onScreenMs(const std::string& title, int nth) const {
    const auto mapped = m_windows.find("map", title, m_pid, nth);
    if (!mapped) {
        return std::nullopt;
    }
    const auto unmapped = m_windows.of("unmap", mapped->window, mapped->at);
    if (!unmapped) {
        return std::nullopt;
    }
    return ms(unmapped->at - mapped->at);
}

std::optional<ProgramTrace::Request> RunFigures::mapRequest(const std::string& title,
                                                            int nth) const {
    const auto mapped = m_windows.find("map", title, m_pid, nth);
    return mapped ? m_trace.firstMap(mapped->window) : std::nullopt;
}

std::optional<RunFigures::HandOver> RunFigures::handOver(const std::string& title, int nth) const {
    const auto request = mapRequest(title, nth);
    if (!request || !request->onWire) {
        return std::nullopt;
    }
    const auto tick = m_trace.wakeUpBefore(request->asked);
    const auto mapped = m_windows.find("map", title, m_pid, nth);
    if (!tick || !mapped) {
        return std::nullopt;
    }
    return HandOver{ms(*request->onWire - *tick), ms(mapped->at - *request->onWire)};
}

std::optional<double> RunFigures::shownUntilGoneMs(const std::string& title, int nth) const {
    const auto shown = mapRequest(title, nth);
    if (!shown) {
        return std::nullopt;
    }
    const auto gone = m_trace.firstRemoval(shown->window, shown->asked);
    if (!gone) {
        return std::nullopt;
    }
    const auto shownAt = m_trace.wakeUpBefore(shown->asked);
    const auto goneAt = m_trace.wakeUpBefore(gone->asked);
    if (!shownAt || !goneAt) {
        return std::nullopt;
    }
    return ms(*goneAt - *shownAt);
}

}  // namespace bench
