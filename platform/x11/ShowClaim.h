#pragma once

// One show per X display: a person who starts the program twice (a double
// click on a menu entry) must be able to end the show in front of them with
// the keys it asks for, and two shows would fight over the keyboard and the
// top of the stack. The running show owns an X selection through Qt's own
// connection, so the server frees it whenever the show ends, a crash included.
namespace x11 {

// Claims the display for this run's show. False when another show already
// plays there: the caller then ends quietly before showing anything. True
// without X (nothing to share) or when the claim succeeded.
bool claimShow();

}  // namespace x11
