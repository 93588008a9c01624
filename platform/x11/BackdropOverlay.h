#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>

namespace x11 {

// Without a compositor a translucent window cannot let the screen show
// through, so it shows a picture of what lay behind it instead: this child
// covers the whole window and paints that picture with opacity 1 - alpha, which
// gives alpha * content + (1 - alpha) * backdrop, the look of a layered window.
// It never takes the mouse or the focus.
class BackdropOverlay : public QWidget {
public:
    explicit BackdropOverlay(QWidget* topLevel);

    // Where the screen picture comes from (asked at the first paint, so that
    // the window is mapped before the picture arrives), where its top-left
    // pixel lies in global coordinates, and the opacity to paint it with.
    using Picture = std::function<QPixmap()>;
    void setBackdrop(Picture screen, QPoint origin, qreal opacity);
    // Keeps the overlay above every sibling and as large as the window.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture m_screen;
    QPoint m_origin;
    qreal m_opacity{0.0};
};

}  // namespace x11
