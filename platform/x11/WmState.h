#pragma once

#include <QList>

#include "platform/x11/Connection.h"

// The EWMH _NET_WM_STATE of one client window. Before the window is mapped the
// state is a property that the window manager reads when it takes the window
// (Qt merges its own atoms into what it finds there); once the manager has it,
// only the manager changes it, on request by a client message to the root.
namespace x11 {

enum class StateChange { Remove = 0, Add = 1 };

// Adds atoms to, or removes them from, the property of a window not yet shown.
void editUnmappedState(WindowId window, StateChange change, const QList<Atom>& states);
// Makes the property of a window about to be shown hold exactly these atoms,
// without reading it first.
void replaceUnmappedState(WindowId window, const QList<Atom>& states);
// Asks the window manager to change up to two states of a window it manages.
void requestState(WindowId window, StateChange change, Atom first, Atom second = 0);
// Changes up to two states of a window that has been shown, whether or not
// the manager has taken it yet: without asking the server which it is.
void changeShownState(WindowId window, StateChange change, Atom first, Atom second = 0);

// The layer of the GNOME 1 window manager hints, which icewm still reads:
// above the panels ("dock"), whoever has the focus. Written before the map,
// or asked of the manager once the window is shown.
void setUnmappedLayerAboveDock(WindowId window);
void requestLayerAboveDock(WindowId window);

// The running window manager's name for itself (_NET_WM_NAME of its check
// window); empty without one. Two round trips to the server.
QByteArray windowManagerName();

}  // namespace x11
