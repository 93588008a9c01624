#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

// What the covers of a full-screen window must do when the monitors change:
// every monitor but the primary has exactly one cover, as large as it (a
// monitor of no size counts as none).
// Monitors are told apart by a key that stays the same while the monitor
// lives (its screen object), not by where it stands.
namespace x11 {

using MonitorKey = std::uintptr_t;

struct MonitorArea {
    MonitorKey key;
    QRect geometry;

    friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

struct CoverChanges {
    // Covers whose monitor went, or became the primary one.
    std::vector<MonitorKey> drop;
    // Monitors without a cover yet.
    std::vector<MonitorArea> add;
    // Covers whose monitor moved or changed its size: their new place.
    std::vector<MonitorArea> refit;

    bool empty() const { return drop.empty() && add.empty() && refit.empty(); }
};

CoverChanges planCovers(const std::vector<MonitorArea>& covered,
                        const std::vector<MonitorArea>& monitors, MonitorKey primary);

}  // namespace x11
