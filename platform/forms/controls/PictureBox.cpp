/*
 * Builds the picture box's widget: an outer native window that paints a sunken edge when the
 * border is on, and a native client child inside it that fills with the back colour. hWnd forces
 * the native window into being and looks up its handle in the window table. Cls repaints the
 * client.
 */
#include "platform/forms/controls/PictureBox.h"

#include <QPainter>

#include "platform/forms/ClassicPaint.h"
#include "platform/win32/WindowTable.h"

namespace forms {

class PictureWidget final : public QWidget {
public:
    PictureWidget(QWidget* parent, const PictureBoxDesign& design)
        : QWidget(parent), m_border(design.BorderStyle == 1 ? 2 : 0) {
        setAttribute(Qt::WA_NativeWindow);
        m_client = new QWidget(this);
        m_client->setObjectName("client");
        m_client->setAttribute(Qt::WA_NativeWindow);
        m_client->setAutoFillBackground(true);
        QPalette palette = m_client->palette();
        palette.setColor(QPalette::Window, toQColor(design.BackColor));
        palette.setColor(QPalette::WindowText, toQColor(design.ForeColor));
        m_client->setPalette(palette);
        setPalette(palette);
    }

    // Only schedules a repaint; because of autoFillBackground, that repaint fills the client with
    // its palette's back colour.
    void clear() { m_client->update(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // With a border of 2 and a 100x50 widget, the client is placed at (2,2) with size 96x46.
        m_client->setGeometry(rect().adjusted(m_border, m_border, -m_border, -m_border));
    }
    void paintEvent(QPaintEvent*) override {
        if (m_border > 0) {
            QPainter painter(this);
            classic::sunkenEdge(painter, rect());
        }
    }

private:
    int m_border;
    QWidget* m_client;
};

PictureBox::PictureBox(Container& container, PictureBoxDesign design)
    : Control(container, placementOf(design)), m_design(design) {}

QWidget* PictureBox::create(QWidget* parent) {
    m_picture = new PictureWidget(parent, m_design);
    return m_picture;
}

win32::HWND PictureBox::hWnd() {
    touch();
    // winId creates the native window if it does not exist yet, so that the table lookup has a
    // real window to find.
    m_picture->winId();
    return win32::WindowTable::instance().handleOf(m_picture, className());
}

void PictureBox::Cls() {
    touch();
    m_picture->clear();
}

}  // namespace forms
