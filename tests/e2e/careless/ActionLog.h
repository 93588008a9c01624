#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace careless {

inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// printf into a string: log lines are short, and building them with
// operator+ on temporaries trips a false -Wrestrict in GCC 12.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Every action and every change of the program's windows, stamped from the
// program's start, kept whole so that a failure can show how it came about.
class ActionLog {
public:
    ActionLog(std::chrono::steady_clock::time_point start, bool echo)
        : m_start{start}, m_echo{echo} {}
    void add(std::chrono::steady_clock::time_point at, const std::string& line) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%7.3f ", seconds(at - m_start));
        m_lines.push_back(stamp + line);
        if (m_echo) {
            std::printf("%s\n", m_lines.back().c_str());
        }
    }
    void printTail(std::size_t count) const {
        const std::size_t from = m_lines.size() > count ? m_lines.size() - count : 0;
        std::printf("last %zu of %zu log lines:\n", m_lines.size() - from, m_lines.size());
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            std::printf("  %s\n", m_lines[i].c_str());
        }
    }

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_echo;
    std::vector<std::string> m_lines;
};

}  // namespace careless
