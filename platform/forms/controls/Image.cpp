/*
 * Implements the image control as a plain widget that loads its picture once, when the widget is
 * created. It paints the picture either stretched to fill its rectangle or at the picture's own
 * size from the top-left corner.
 */
#include "platform/forms/controls/Image.h"

#include <QPainter>
#include <QPixmap>

#include "platform/forms/IconLoader.h"

namespace forms {

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, const QString& picture, bool stretch)
        : QWidget(parent), m_pixmap(loadPicture(picture)), m_stretch(stretch) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // An empty or unloadable path leaves a null pixmap, and the widget then paints nothing.
        if (m_pixmap.isNull()) {
            return;
        }
        QPainter painter(this);
        if (m_stretch) {
            // With smoothing off, enlarged pixels stay hard-edged blocks instead of being blurred.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawPixmap(rect(), m_pixmap);
        } else {
            painter.drawPixmap(0, 0, m_pixmap);
        }
    }

private:
    QPixmap m_pixmap;
    bool m_stretch;
};

Image::Image(Container& container, ImageDesign design)
    : Control(container, placementOf(design)), m_design(std::move(design)) {}

QWidget* Image::create(QWidget* parent) {
    return new ImageWidget(parent, m_design.Picture, m_design.Stretch);
}

}  // namespace forms
