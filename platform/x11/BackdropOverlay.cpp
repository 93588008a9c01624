#include "platform/x11/BackdropOverlay.h"

#include <QPainter>

namespace x11 {

BackdropOverlay::BackdropOverlay(QWidget* topLevel) : QWidget(topLevel) {
    setObjectName(QStringLiteral("x11BackdropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    cover();
    show();
}

void BackdropOverlay::setBackdrop(Picture screen, QPoint origin, qreal opacity) {
    m_screen = std::move(screen);
    m_origin = origin;
    m_opacity = opacity;
    update();
}

void BackdropOverlay::cover() {
    if (QWidget* parent = parentWidget()) {
        setGeometry(parent->rect());
    }
    raise();
}

void BackdropOverlay::paintEvent(QPaintEvent* /*event*/) {
    const QPixmap screen = m_screen ? m_screen() : QPixmap();
    if (screen.isNull() || m_opacity <= 0.0) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    // The window may have moved or grown since the picture was taken: paint
    // the part of the screen that lies under it now.
    painter.drawPixmap(m_origin - mapToGlobal(QPoint(0, 0)), screen);
}

}  // namespace x11
