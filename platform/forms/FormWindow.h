#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "platform/forms/Form.h"

namespace forms {

// The top-level window of a loaded form. It draws the classic frame itself on
// a frameless X window, so every window manager shows the same frame and no
// button that the form lacks: BorderStyle 1 has the dialog frame, a caption
// bar with icon and caption and a close box; BorderStyle 4 a slim tool-window
// caption with a small font and a close box; BorderStyle 0 nothing.
class FormWindow final : public QWidget {
    Q_OBJECT

public:
    explicit FormWindow(Form& form);

    // The client area, where the controls live.
    QWidget* client() const { return m_client; }
    void setCaption(const QString& caption);
    // Outer size for a client area of the given pixels.
    QSize outerSizeFor(QSize client) const;
    // Sizes and places the window as the program asks. A window without a
    // sizing border keeps that size: its size hints forbid any other, and a
    // size forced on it without a window manager is undone.
    void setProgramSize(QSize size);
    void setProgramGeometry(const QRect& geometry);
    // Raises and activates the window at once, with topmost windows kept
    // above a window that covers the screen.
    void bringToFront();
    QPoint clientOffset() const;

    QRect closeBoxRect() const;
    void focusFirstControl() { focusNextChild(); }
    QRect captionRect() const;
    // The form is unloading: events from here on reach no handler.
    void detach() { m_form = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int frameWidth() const;
    int captionHeight() const;
    bool hasCaption() const;
    void paintCaption(QPainter& painter);
    void paintCloseBox(QPainter& painter, const QRect& box);
    bool forwardToSoleControl(QKeyEvent* event, bool focus);
    bool hasFixedSize() const { return m_border != Border::Sizable; }
    void restoreProgramSize();
    void comeBackFromIcon();

    Form* m_form;  // null once the form has let go of its window
    QWidget* m_client;
    QString m_caption;
    Border m_border;
    // Only a window with both a minimise button and a taskbar button can be
    // brought back by the user once the window manager has iconified it.
    bool m_mayStayIconified;
    QSize m_programSize;
    int m_forcedResizes{0};
    QPixmap m_icon;
    bool m_closePressed{false};
    bool m_closeDown{false};
    bool m_dragging{false};
    QPoint m_dragOffset;
};

}  // namespace forms
