#pragma once

#include <QByteArray>
#include <QFlags>

// What each window manager needs beyond EWMH to show the program's windows as
// the classic system does. One table row a desktop (WindowManagerQuirks.cpp),
// keyed by the manager's name for itself; the window services ask
// windowManagerNeeds() (WindowManager.h) where a quirk changes what they do.
namespace x11 {

enum class Quirk {
    // Lifts a full-screen window over its panels only while that window has
    // the focus itself, not while a transient of it does; the GNOME 1 layer
    // hint keeps it there (icewm).
    LayerHintAboveDock = 1 << 0,
    // Puts a full-screen window whose above state changed in the kept-above
    // layer, under its panels, until its full-screen state changes too (icewm).
    FullScreenAgainAfterAboveChange = 1 << 1,
    // Composes every window though nobody owns the compositing selection
    // (XWayland, whose windows a Wayland compositor shows).
    ComposesWithoutSelection = 1 << 2,
    // Ignores the opacity property: a translucent window carries its
    // translucency in an alpha channel of its own (XWayland).
    OpacityInAlphaChannel = 1 << 3,
    // Lifts a transient into its owner's layer only if it is typed a dialog:
    // a kept-above transient with the focus lifts its full-screen owner into
    // the full-screen layer and stays below it itself (marco, metacity).
    OwnersLayerForDialogsOnly = 1 << 4,
    // Reckons a full-screen window's layer only as the focus moves: an owner
    // linked to the transient with the focus after the focus came stays under
    // the panels until its own state changes (KWin).
    OwnersLayerOnFocusChangeOnly = 1 << 5,
};
Q_DECLARE_FLAGS(Quirks, Quirk)
Q_DECLARE_OPERATORS_FOR_FLAGS(Quirks)

// Who shows the windows: the manager's name for itself (_NET_WM_NAME of its
// check window; empty without one), and whether the server is XWayland, where
// a Wayland compositor shows them whichever manager runs.
struct Desktop {
    QByteArray managerName;
    bool xwayland{false};
};

// Every quirk of every row that the desktop answers to.
Quirks quirksOf(const Desktop& desktop);

}  // namespace x11
