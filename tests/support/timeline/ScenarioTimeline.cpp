/*
 * Works out the scenario's timing from the forms themselves. It builds forms without loading them,
 * reads their design timer intervals and class constants into Timers, and adds these up into the
 * Moments at which each screen hands over to the next. From these values it writes three things:
 * the hand-over table for the end-to-end checks, a C++ header of constants for the bench, and
 * shell assignments for the scripts. Each consumer therefore follows the forms. Timers, the
 * message and Moments are worked out on the first call and kept in function-local statics.
 */
#include "tests/support/timeline/ScenarioTimeline.h"

#include <algorithm>
#include <cstdio>

#include "app/frmMain.h"
#include "forms/awareness/frmAbt.h"
#include "forms/deletion/frmDelAsk.h"
#include "forms/deletion/frmDelShow.h"
#include "forms/failure/frmBlack.h"
#include "forms/failure/frmShutDown.h"
#include "platform/clock/Clock.h"

namespace scenario_timeline {

namespace {

// The black screen's message is the design captions of its letter labels, read left to right.
QString messageOf(const class frmBlack& black) {
    QString text;
    for (const forms::Label* letter : letterLabels(black)) {
        text += letter->design().Caption;
    }
    return text;
}

Timers readTimers() {
    // Made, not loaded: their designs are read, nothing runs.
    const class frmMain splash;
    const class frmDelAsk question;
    const class frmShutDown dialog;
    const class frmBlack black;
    const class frmAbt page;
    const QString text = messageOf(black);
    // With a message of three letters that include one dot, typingTicks is 3 + 1 = 4.
    return {.splashMs = splash.Timer1.design().Interval,
            .questionMs = question.Timer1.design().Interval,
            .barTickMs = frmDelShow::kBarTickMs,
            .fileBarTicks = frmDelShow::kFileBarTicks,
            .folderBarTicks = frmDelShow::kFolderBarTicks,
            .shutDownMs = dialog.Timer1.design().Interval,
            .focusMs = dialog.Timer2.design().Interval,
            .waitBeforeTypingMs = frmBlack::kWaitBeforeTypingMs,
            .letterMs = frmBlack::kLetterMs,
            // A letter a tick, and a tick's pause before each dot.
            .typingTicks = static_cast<int>(text.size() + text.count('.')),
            .blinkMs = frmBlack::kBlinkMs,
            .keyGuardMs = page.Timer1.design().Interval};
}

// %.10g prints whole milliseconds with no fraction, e.g. 5000 as "5000", and keeps a fractional
// time such as 2.5 as "2.5".
std::string number(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", ms);
    return text;
}

}  // namespace

// Each Label child of black.frmMain except lblnxt counts as a letter. stable_sort by design Left
// keeps labels that share a Left in their child order.
std::vector<const forms::Label*> letterLabels(const class frmBlack& black) {
    std::vector<const forms::Label*> letters;
    for (const forms::Control* child : black.frmMain.children()) {
        const auto* label = dynamic_cast<const forms::Label*>(child);
        if (label != nullptr && label != &black.lblnxt) {
            letters.push_back(label);
        }
    }
    std::stable_sort(letters.begin(), letters.end(), [](const auto* a, const auto* b) {
        return a->design().Left < b->design().Left;
    });
    return letters;
}

// Built on the first call and kept for the rest of the run, so every caller sees the same values.
const Timers& timers() {
    static const Timers read = readTimers();
    return read;
}

QString message() {
    static const QString text = [] {
        const class frmBlack black;
        return messageOf(black);
    }();
    return text;
}

// Each moment builds on the one before it. With a splash of 3000, a question of 2000, a bar tick
// of 100 and 10 + 20 bar ticks, the question shows at 3000, the view at 5000, Deleting... at 5100
// and the scene at 8000. The signal then comes at 8000 + shutDownMs.
const Moments& moments() {
    static const Moments due = [] {
        const Timers& t = timers();
        Moments m{};
        m.questionShown = t.splashMs;
        m.viewShown = m.questionShown + t.questionMs;
        m.deletingShown = m.viewShown + t.barTickMs;
        // The scene comes after both progress bars have run from the view's show; Deleting...
        // appearing one tick in does not move it.
        m.sceneShown = m.viewShown + (t.fileBarTicks + t.folderBarTicks) * t.barTickMs;
        m.signalled = m.sceneShown + t.shutDownMs;
        return m;
    }();
    return due;
}

// Tick k of the typing, counted from the moment the black screen sees the signal. With a wait of
// 1000 and 100 ms a letter, tick 3 is signalSeen + 1300.
double letterTick(double signalSeen, int k) {
    const Timers& t = timers();
    return signalSeen + t.waitBeforeTypingMs + k * t.letterMs;
}

// The prompt comes one blink after the last typing tick, pushed back further by busyMs spent
// inside handlers.
double promptShown(double signalSeen, double busyMs) {
    return letterTick(signalSeen, timers().typingTicks) + busyMs + timers().blinkMs;
}

// Rows come in the order a person sees them. nth tells apart the two windows titled Form1, and
// key1 and key2 mark rows due at a key press rather than at a time.
std::vector<HandOver> handOvers() {
    const Moments& m = moments();
    const std::string questionShown = number(m.questionShown);
    const std::string viewShown = number(m.viewShown);
    const std::string sceneShown = number(m.sceneShown);
    return {
        {"splash gone", "unmap", "Please Wait..", 1, questionShown},
        {"question shown", "map", "Confirm Folder Delete", 1, questionShown},
        {"question gone", "unmap", "Confirm Folder Delete", 1, viewShown},
        {"folder view shown", "map", "C:\\etc", 1, viewShown},
        {"Deleting... shown", "map", "Deleting...", 1, number(m.deletingShown)},
        {"folder view gone", "unmap", "C:\\etc", 1, sceneShown},
        {"Deleting... gone", "unmap", "Deleting...", 1, sceneShown},
        {"shutdown dialog shown", "map", "Shut Down Windows", 1, sceneShown},
        {"black screen shown", "map", "Form1", 1, sceneShown},
        {"shutdown dialog gone", "unmap", "Shut Down Windows", 1, number(m.signalled)},
        {"black screen gone", "unmap", "Form1", 1, "key1"},
        {"awareness page shown", "map", "Form1", 2, "key1"},
        {"awareness page gone", "unmap", "Form1", 2, "key2"},
    };
}

std::string handOverTable() {
    std::string table =
        "# The scenario's hand-overs on a real X server, in the order a person sees them,\n"
        "# made at build time from the forms' timers (tests/support/timeline).\n"
        "# Each row: what happens | the window watcher's event | the window, by its title |\n"
        "# which window of that title (1 the first, 2 the second) | when it is due, as\n"
        "# milliseconds after the splash was mapped or as the mark of the key that brings it.\n"
        "# tests/e2e/hand-overs.awk holds a run to their order and each screen to its\n"
        "# length (the differences of these times) and prints the run's time line against\n"
        "# them; bench/scenario/ScenarioBench.cpp takes each screen's due length and the\n"
        "# hand-overs from them.\n";
    const std::vector<HandOver> rows = handOvers();
    // Each width is the longest entry in one of the first three columns, so padded never asks for
    // a negative count. nth and due stay unpadded at the end of the line.
    std::size_t widths[3]{};
    for (const HandOver& row : rows) {
        widths[0] = std::max(widths[0], row.what.size());
        widths[1] = std::max(widths[1], row.event.size());
        widths[2] = std::max(widths[2], row.title.size());
    }
    const auto padded = [](const std::string& text, std::size_t width) {
        return text + std::string(width - text.size(), ' ');
    };
    for (const HandOver& row : rows) {
        table += padded(row.what, widths[0]) + " | " + padded(row.event, widths[1]) + " | " +
                 padded(row.title, widths[2]) + " | " + std::to_string(row.nth) + " | " + row.due +
                 "\n";
    }
    return table;
}

namespace {

// Each timer under its name in the bench's header and in the scripts.
struct NamedTimer {
    const char* constant;
    const char* variable;
    // The number written under both names; kPollMs takes the clock's resolution rather than a
    // form's timer.
    int value;
};

// Listing each timer once makes the header and the shell script carry the same names and values.
std::vector<NamedTimer> namedTimers() {
    const Timers& t = timers();
    return {{"kPollMs", "timer_poll_ms", clk::Clock::kResolutionMs},
            {"kSplashMs", "timer_splash_ms", t.splashMs},
            {"kQuestionMs", "timer_question_ms", t.questionMs},
            {"kBarTickMs", "timer_bar_tick_ms", t.barTickMs},
            {"kFirstBarTicks", "timer_first_bar_ticks", t.fileBarTicks},
            {"kSecondBarTicks", "timer_second_bar_ticks", t.folderBarTicks},
            {"kShutDownMs", "timer_shutdown_ms", t.shutDownMs},
            {"kFocusMs", "timer_focus_ms", t.focusMs},
            {"kPauseBeforeTypingMs", "timer_wait_before_typing_ms", t.waitBeforeTypingMs},
            {"kLetterMs", "timer_letter_ms", t.letterMs},
            {"kLetterTicks", "timer_letter_ticks", t.typingTicks},
            {"kBlinkMs", "timer_blink_ms", t.blinkMs},
            {"kKeyGuardMs", "timer_key_guard_ms", t.keyGuardMs}};
}

}  // namespace

std::string timersHeader() {
    std::string header =
        "#pragma once\n\n"
        "// The scenario's timers as its forms set them, made at build time from the\n"
        "// forms (tests/support/timeline), for the floor program, which keeps them\n"
        "// with bare Qt timers, and for the bench, which must know when the black\n"
        "// screen listens for a key. A 1-ms or 2-ms timer ticks at the forms\n"
        "// runtime's resolution, kPollMs.\n"
        "namespace bench::timers {\n\n";
    for (const NamedTimer& timer : namedTimers()) {
        header += "constexpr int " + std::string(timer.constant) + " = " +
                  std::to_string(timer.value) + ";\n";
    }
    // kBlackScreenUntilPromptMs is written as an expression of the constants above, so it stays in
    // step with them.
    header +=
        "\n// From the black screen's show to its first blink, which lets keys through,\n"
        "// less the busy count after the last letter and the poll's reaction.\n"
        "constexpr int kBlackScreenUntilPromptMs =\n"
        "    kShutDownMs + kPauseBeforeTypingMs + kLetterTicks * kLetterMs + kBlinkMs;\n\n"
        "}  // namespace bench::timers\n";
    return header;
}

std::string timersForShell() {
    std::string script =
        "# The scenario's timers as its forms set them, made at build time from the\n"
        "# forms (tests/support/timeline), for the end-to-end scripts.\n";
    for (const NamedTimer& timer : namedTimers()) {
        // One NAME=value line per timer, with no spaces, the form a shell assignment needs.
        script += std::string(timer.variable) + "=" + std::to_string(timer.value) + "\n";
    }
    return script;
}

}  // namespace scenario_timeline
