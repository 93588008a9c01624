/*
 * Compares the covers a full-screen window has with the current monitors, and lists which covers
 * to drop, which to add and which to refit.
 */
#include "platform/x11/CoverPlan.h"

#include <algorithm>

namespace x11 {

namespace {

// The first area with that key, or null.
const MonitorArea* findKey(const std::vector<MonitorArea>& areas, MonitorKey key) {
    const auto found = std::find_if(areas.begin(), areas.end(),
                                    [key](const MonitorArea& area) { return area.key == key; });
    return found != areas.end() ? &*found : nullptr;
}

}  // namespace

CoverChanges planCovers(const std::vector<MonitorArea>& covered,
                        const std::vector<MonitorArea>& monitors, MonitorKey primary) {
    CoverChanges changes;
    for (const MonitorArea& cover : covered) {
        const MonitorArea* monitor = findKey(monitors, cover.key);
        // A cover for key 7 is dropped, not refitted, when monitor 7 has gone, has become the
        // primary, or now measures 0x0.
        if (monitor == nullptr || monitor->key == primary || monitor->geometry.isEmpty()) {
            changes.drop.push_back(cover.key);
        } else if (monitor->geometry != cover.geometry) {
            changes.refit.push_back(*monitor);
        }
    }
    for (const MonitorArea& monitor : monitors) {
        // Only monitors with no cover yet are added, so a refitted monitor is never added as well.
        if (monitor.key != primary && !monitor.geometry.isEmpty() &&
            findKey(covered, monitor.key) == nullptr) {
            changes.add.push_back(monitor);
        }
    }
    return changes;
}

}  // namespace x11
