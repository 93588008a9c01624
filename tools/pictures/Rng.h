#pragma once

#include <cstdint>

namespace pictures {

// The pictures must come out byte-identical on every run and machine, so the
// noise comes from a seeded generator whose output the standard does not leave
// to the library (unlike std::uniform_*_distribution).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state{seed} {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

}  // namespace pictures
