#pragma once

#include <QString>
#include <functional>

namespace forms {

// What the program does before its toolkit starts: it registers with nothing it
// does not need (no session bus autolaunched, no session manager asked), runs on
// X11 where a Wayland session offers XWayland, and finds the display. Returns
// an empty string when the program can start, else the one line to print.
QString prepareStartUp();

// The whole life of a forms program: prepares the start-up (or prints why it
// cannot start and answers 1), makes the application with the classic look,
// runs the start-up code and then the event loop until no form is loaded.
// Answers the program's exit status.
int runProgram(int argc, char** argv, const std::function<void()>& startUp);

}  // namespace forms
