#pragma once

#include <initializer_list>

#include "platform/x11/Connection.h"

// The EWMH _NET_WM_STATE of one client window. Before the window is mapped the
// state is a property that the window manager reads at map time (Qt merges its
// own atoms into what it finds there); once mapped only the manager may change
// it, on request by a client message to the root.
namespace x11 {

enum class StateChange { Remove = 0, Add = 1 };

// Adds atoms to, or removes them from, the property of an unmapped window.
void editUnmappedState(WindowId window, StateChange change, std::initializer_list<Atom> states);
// Asks the window manager to change up to two states of a mapped window.
void requestState(WindowId window, StateChange change, Atom first, Atom second = 0);
bool isMapped(WindowId window);

}  // namespace x11
