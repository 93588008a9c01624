#pragma once

#include <QString>
#include <string>
#include <vector>

class frmBlack;
namespace forms {
class Label;
}

// The scenario's time line, read from its forms: the intervals their designs
// hold and their handlers set, and the message the black screen types. The
// scenario tests, the end-to-end table (generated from this at build time)
// and the bench all take their moments from here, so that a changed interval
// or letter moves every one of them.
namespace scenario_timeline {

// The scenario's timers, in milliseconds, and the counts of their ticks.
struct Timers {
    int splashMs;            // the splash stands this long
    int questionMs;          // the question's timeout
    int barTickMs;           // each bar grows a step a tick
    int fileBarTicks;        // bar 1, over the file list
    int folderBarTicks;      // bar 2, over the folder list
    int shutDownMs;          // the shutdown dialog's timeout
    int focusMs;             // the dialog takes the focus back this often
    int waitBeforeTypingMs;  // from the signal to the letter timer's start
    int letterMs;            // a letter, or the pause before a dot
    int typingTicks;         // the letter timer's ticks, the last dot's included
    int blinkMs;             // the prompt's blink
    int keyGuardMs;          // the awareness page takes no key before this
};
const Timers& timers();

// The black screen's letter labels as a person reads them, left to right:
// every label of its message frame but the prompt.
std::vector<const forms::Label*> letterLabels(const class frmBlack& black);
// The black screen's message as its letter labels spell it.
QString message();

// When each screen comes and goes with no input, in milliseconds from the
// splash's load.
struct Moments {
    double questionShown;  // the splash goes as the question comes
    double viewShown;      // the question goes as the folder view comes
    double deletingShown;  // the folder view's first tick
    double sceneShown;     // the last bar tick: the shutdown scene comes
    double signalled;      // the dialog's timeout writes the signal
};
const Moments& moments();

// From the moment the black screen sees the signal: when the letter timer's
// tick k (1 for the first letter) comes, and when the prompt first shows,
// a busy count of busyMs after the last tick.
double letterTick(double signalSeen, int k);
double promptShown(double signalSeen, double busyMs);

// One hand-over as a person sees it on the X server: what happens, the
// window watcher's event (map or unmap), the window by its title and which
// of that title (1 the first), when it is due (milliseconds after the
// splash was mapped, or the mark of the key that brings it).
struct HandOver {
    std::string what;
    std::string event;
    std::string title;
    int nth;
    std::string due;
};
std::vector<HandOver> handOvers();

// The table of the hand-overs that the end-to-end tests and the bench read.
std::string handOverTable();
// A C++ header of the timers for the bench's floor program, which keeps
// them with bare Qt timers and links no form.
std::string timersHeader();
// The timers as shell variables, for the end-to-end scripts.
std::string timersForShell();

}  // namespace scenario_timeline
