#include "platform/x11/WindowManagerQuirks.h"

#include <string>
#include <string_view>

namespace x11 {

namespace {

// The key of a row that holds for the XWayland server, whichever manager runs.
constexpr std::string_view kXwayland = "XWayland";

struct Row {
    // The start of the manager's name for itself, or kXwayland.
    std::string_view desktop;
    Quirks quirks;
};

// A desktop that needs nothing beyond EWMH has no row.
const Row kRows[] = {
    {"IceWM", Quirk::LayerHintAboveDock | Quirk::FullScreenAgainAfterAboveChange},
    {"KWin", Quirk::OwnersLayerOnFocusChangeOnly},
    // marco calls itself "Metacity (Marco)"; metacity, whose stacking it kept, "Metacity".
    {"Metacity", Quirk::OwnersLayerForDialogsOnly},
    {kXwayland, Quirk::ComposesWithoutSelection | Quirk::OpacityInAlphaChannel},
};

}  // namespace

Quirks quirksOf(const Desktop& desktop) {
    const std::string name = desktop.managerName.toStdString();
    Quirks quirks;
    for (const Row& row : kRows) {
        const bool matches = row.desktop == kXwayland
                                 ? desktop.xwayland
                                 : std::string_view(name).starts_with(row.desktop);
        if (matches) {
            quirks |= row.quirks;
        }
    }
    return quirks;
}

}  // namespace x11
