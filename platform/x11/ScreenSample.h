#pragma once

#include <QRect>
#include <QRgb>
#include <vector>

#include "platform/x11/Connection.h"

// Whether the screen shows a window, read from the screen's pixels. A
// compositor reports the screen's changes, but a busy one (kwin) may report
// those of a frame it composed before it took a newly revealed window on, so
// changes over the window's area do not prove that the window is there. A few
// of the window's own pixels do: at points where the window, blended by its
// opacity, differs from what the screen showed as it was revealed, the
// screen must show the window's colours. The window's pixels are read with
// the screen's, as it may have changed since (a list being emptied).
namespace x11 {

class ScreenSample {
public:
    // Reads the screen's pixels at a grid of points of `area` (root pixels,
    // where the window stands). `alpha` is the window's opacity, 0 to 255.
    static ScreenSample take(WindowId window, const QRect& area, int alpha);

    // Whether three in four of the points at which the window differs from the
    // screen before it show the window now (true where none differs: the
    // screen then looks the same either way). Points where something stays
    // above the window (a panel, a window of ours about to go) may show that.
    bool screenShowsWindow() const;

    // A point of the screen and the colour it shows.
    struct Seen {
        QPoint onScreen;
        QRgb colour;
    };
    // The points where the screen shows something other than the window
    // now: where windows above it stand.
    std::vector<Seen> coveredNow() const;
    // Whether each of those points shows something else now: what stood
    // above the window has gone from the screen.
    static bool uncovered(const std::vector<Seen>& then);

    struct Point {
        QPoint onScreen;
        QRgb before;
        QRgb expected;
    };
    // The pure rules the calls above share, open to tests: whether a point
    // tells the window from what the screen showed before it; the points
    // that tell, out of those read; whether most of them show the window;
    // whether each point seen then shows another colour now.
    static bool tells(const Point& point);
    static std::vector<Point> telling(std::vector<Point> points);
    static bool mostShow(const std::vector<Point>& points, const std::vector<QRgb>& now);
    static bool allChanged(const std::vector<Seen>& then, const std::vector<QRgb>& now);
    static QRgb blend(QRgb window, QRgb under, int alpha);

private:
    struct Place {
        QPoint inWindow;
        QPoint onScreen;
        QRgb before;
    };
    // The telling points, each with what the screen shows there now.
    std::vector<std::pair<Point, QRgb>> readNow() const;

    WindowId m_window{0};
    int m_alpha{255};
    std::vector<Place> m_places;
};

}  // namespace x11
