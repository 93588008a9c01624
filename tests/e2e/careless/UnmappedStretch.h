#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace careless {

// The longest time the program was alive with none of its windows shown, as
// seen by samples: a stretch runs from the first sample that found nothing
// shown to the first that found something again, or to the program's end.
class UnmappedStretch {
public:
    void sample(std::chrono::steady_clock::time_point at, bool anyShown) {
        if (anyShown) {
            close(at);
        } else if (!m_since) {
            m_since = at;
        }
    }
    void close(std::chrono::steady_clock::time_point at) {
        if (m_since) {
            m_longest = std::max(m_longest, at - *m_since);
            m_since.reset();
        }
    }
    std::chrono::steady_clock::duration longest() const { return m_longest; }

private:
    std::optional<std::chrono::steady_clock::time_point> m_since;
    std::chrono::steady_clock::duration m_longest{};
};

}  // namespace careless
