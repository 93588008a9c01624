#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "ProgramWindows.h"

// One hand-over between the program's screens: the windows mapped and
// unmapped in it, and every frame the screen showed meanwhile. A frame is
// bad when a spot that the old and the new screen both cover shows the bare
// desktop (neither screen) after a screen has covered it, or when the dialog
// named as the one that stands on a dimmed screen shows over an undimmed one,
// inactive for long when it comes, or inactive again once it was active: no
// one gives input during a hand-over, so nothing may take the focus from it.
//
// A compositor on a server without a graphics card presents a frame in
// horizontal strips, one request each, and a look may come between two of
// them: the new frame above, the old one below. Where a compositor presents,
// a look that shows the dimmed desktop above an undimmed corner is such a
// frame on its way, and the dialog in it is judged by the frame it becomes:
// the next look that is not on its way must show the corner dimmed.
struct Frame {
    Micros at{0};
    QImage image;  // the whole screen, in its own pixels
    QStringList faults;
    bool dialogShown{false};
    bool dialogActive{false};
    // What the program cannot mend on this server (see Looks::shownAsMapped).
    QStringList limits;
};

// How long the dialog may show inactive: the window manager gives it the
// focus after it has mapped it, and the program repaints its caption then.
constexpr Micros kMostInactive = 100'000;

struct Looks {
    QColor background;
    QString dimmedDialog;    // title of the dialog that needs a dimmed screen, or empty
    QPoint bareCorner;       // a spot that no dialog covers
    bool composited{false};  // a compositor presents what the screen shows
    // The server shows a window as soon as it is mapped and drawn (XWayland):
    // the program keeps the dialog back until its dim is drawn and it is
    // active only where the manager holds it back, and the server may hand
    // the manager a first frame before it does. The dialog on an undimmed
    // screen, or inactive for long when it comes, is then a limit of that
    // server, counted and not failed; the bare desktop, and the dialog
    // turning inactive, still fail.
    bool shownAsMapped{false};
};

class HandOver {
public:
    HandOver(int number, const Looks& looks) : m_number{number}, m_looks{looks} {}

    void add(const WindowEvent& event);
    void add(Frame frame) { m_frames.push_back(std::move(frame)); }
    // Judges every frame once the hand-over is over.
    void judge();

    int number() const { return m_number; }
    Micros start() const { return m_events.empty() ? 0 : m_events.front().at; }
    const std::vector<WindowEvent>& events() const { return m_events; }
    const std::vector<Frame>& frames() const { return m_frames; }
    int badFrames() const;
    // The longest an old screen stayed after the window mapped before its
    // unmap, in microseconds; -1 without both.
    Micros oldScreenKept() const;
    // From the first frame that shows the dialog to the first that shows it
    // active (or to the last frame, if none does); -1 if it never shows.
    Micros dialogInactive() const;
    // The longest the dialog showed inactive after it had shown active: from
    // the frame where it turned inactive to the next that shows it active, or
    // to the last frame; 0 if it never turned, -1 if it never showed active.
    Micros dialogTurnedInactive() const;
    QString summary() const;

private:
    std::vector<QPoint> bareSpots() const;
    bool bare(const QImage& image, QPoint spot) const;
    bool dimmed(const QImage& image, QPoint spot) const;
    // The corner undimmed below a dimmed desktop: a frame presented in part.
    bool onItsWay(const QImage& image) const;
    // The frame at index is on its way to one that shows the corner dimmed.
    bool presentedDimmed(std::size_t index) const;

    int m_number;
    Looks m_looks;
    std::vector<WindowEvent> m_events;
    std::vector<Frame> m_frames;
};
