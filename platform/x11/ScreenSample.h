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

    // How much of the window the screen must show: most of it, where
    // something may stay above the window (a panel, a window of ours that
    // goes), or all but a few points, once nothing should.
    enum class Share { Most, NearlyAll };
    // Whether that share of the points at which the window differs from the
    // screen before it show the window now (true where none differs: the
    // screen then looks the same either way).
    bool screenShowsWindow(Share share) const;

    struct Point {
        QPoint onScreen;
        QRgb before;
        QRgb expected;
    };
    // The points that tell, out of those read: the pure rule the two calls
    // above share, open to tests.
    static std::vector<Point> telling(std::vector<Point> points);
    static bool show(const std::vector<Point>& points, const std::vector<QRgb>& now, Share share);
    static QRgb blend(QRgb window, QRgb under, int alpha);

private:
    struct Place {
        QPoint inWindow;
        QPoint onScreen;
        QRgb before;
    };
    WindowId m_window{0};
    int m_alpha{255};
    std::vector<Place> m_places;
};

}  // namespace x11
