/*
 * Turns a loaded form into a frameless top-level widget that paints its own classic frame, caption
 * bar and close box, and sizes a child client widget to fill the rest. Frame sizes come from the
 * border style fixed at construction; clientOffset and outerSizeFor turn them into client
 * placement and outer sizes. A caption click drags the window, and a close-box click goes through
 * close() to closeEvent, which queues the form's unload through the runtime instead of closing.
 * Keys go to Enter and default-button handling, Alt access keys, or the form's sole focusable
 * control. Borders other than Sizable keep the program's size against forced resizes.
 */
#include "platform/forms/FormWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "platform/forms/BoldText.h"
#include "platform/forms/ClassicPaint.h"
#include "platform/forms/IconLoader.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TopmostOverFullScreen.h"
#include "platform/forms/controls/CommandButton.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/ManagedWindow.h"

namespace forms {

namespace {

// Classic metrics at 96 dots per inch.
constexpr int kDialogFrame = 3;
constexpr int kCaption = 18;
constexpr int kToolCaption = 15;
constexpr int kCaptionGap = 1;  // the line between caption bar and client area

// Ordinary captions are bold and tool-window captions are not; all other font settings come from a
// default-constructed Font.
QFont captionFont(bool tool) {
    Font font;
    font.Bold = !tool;
    return font.toQFont();
}

}  // namespace

// The window may stay iconified only when the user can bring it back: it has a minimise button, a
// taskbar button and some border.
FormWindow::FormWindow(Form& form)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_form(&form),
      m_border(form.design().BorderStyle),
      m_mayStayIconified(form.design().MinButton && form.design().ShowInTaskbar &&
                         form.design().BorderStyle != Border::None) {
    // Closing must never delete the widget, because the form owns the window's lifetime and
    // destroys it itself after a successful unload.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (x11::opacityNeedsAlphaChannel()) {
        // Asked before the native window exists: only a window made with an
        // alpha channel can turn translucent there.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // The client area takes the form's BackColor through its palette and auto-fill. It is placed
    // here, and resizeEvent sizes it.
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, toQColor(form.design().BackColor));
    m_client->setPalette(palette);
    m_client->move(clientOffset());
    // An empty Icon leaves m_icon null, so paintCaption draws no icon.
    if (!form.design().Icon.isEmpty()) {
        m_icon = loadPicture(form.design().Icon);
        setWindowIcon(QIcon(m_icon));
    }
}

bool FormWindow::hasCaption() const {
    const Border b = m_border;
    return b != Border::None;
}

int FormWindow::frameWidth() const {
    return hasCaption() ? kDialogFrame : 0;
}

// A normal caption is 18 + 1 = 19 pixels and a tool caption 15 + 1 = 16, with the gap line
// included.
int FormWindow::captionHeight() const {
    if (!hasCaption()) {
        return 0;
    }
    const bool tool = m_border == Border::FixedToolWindow;
    return (tool ? kToolCaption : kCaption) + kCaptionGap;
}

// Example: a Sizable border gives (3, 3 + 19) = (3, 22).
QPoint FormWindow::clientOffset() const {
    return {frameWidth(), frameWidth() + captionHeight()};
}

// Example: a 200x100 client with a normal caption needs 206x125. With Border::None it stays
// 200x100.
QSize FormWindow::outerSizeFor(QSize client) const {
    return {client.width() + 2 * frameWidth(),
            client.height() + 2 * frameWidth() + captionHeight()};
}

QRect FormWindow::captionRect() const {
    if (!hasCaption()) {
        return {};
    }
    // The gap line is left out of the bar, so a normal bar is 18 pixels high and starts inside the
    // frame.
    return {frameWidth(), frameWidth(), width() - 2 * frameWidth(), captionHeight() - kCaptionGap};
}

QRect FormWindow::closeBoxRect() const {
    if (!hasCaption()) {
        return {};
    }
    const QRect bar = captionRect();
    const bool tool = m_border == Border::FixedToolWindow;
    const QSize box = tool ? QSize(13, 11) : QSize(16, 14);
    // The box sits against the bar's right end and is centred vertically. With a normal caption it
    // spans x = width-20 to width-5 and starts at y = 3 + (18-14)/2 = 5.
    return {bar.right() - 1 - box.width() + 1, bar.top() + (bar.height() - box.height()) / 2,
            box.width(), box.height()};
}

void FormWindow::setCaption(const QString& caption) {
    m_caption = caption;
    setWindowTitle(caption);
    // Only the caption strip is repainted; the client area is unaffected.
    update(captionRect());
}

void FormWindow::setProgramSize(QSize size) {
    m_programSize = size;
    // A new program size gets a fresh count of forced-resize undos.
    m_forcedResizes = 0;
    if (hasFixedSize()) {
        // setFixedSize sets both minimum and maximum, which become the size hints that window
        // managers honour.
        setFixedSize(size);
    } else {
        resize(size);
    }
}

void FormWindow::setProgramGeometry(const QRect& geometry) {
    setProgramSize(geometry.size());
    move(geometry.topLeft());
}

// The client always fills what is left after the frame and caption, even during a forced resize.
void FormWindow::resizeEvent(QResizeEvent*) {
    const QPoint offset = clientOffset();
    m_client->setGeometry(offset.x(), offset.y(), width() - 2 * frameWidth(),
                          height() - offset.y() - frameWidth());
    if (!hasFixedSize() || !m_programSize.isValid() || size() == m_programSize) {
        m_forcedResizes = 0;
        return;
    }
    // Window managers honour the size hints; a resize that gets here anyway
    // was forced on the window (without a manager, or by one that insists).
    // Undo it, but give up after a few rounds rather than fight a manager.
    if (++m_forcedResizes <= 3) {
        // The restore is queued so it runs after this resize has finished. After three rounds the
        // forced size stays until a later setProgramSize or a matching resize resets the count.
        QMetaObject::invokeMethod(this, &FormWindow::restoreProgramSize, Qt::QueuedConnection);
    }
}

void FormWindow::restoreProgramSize() {
    // By the time the queued call runs, the size may already match again.
    if (m_programSize.isValid() && size() != m_programSize) {
        resize(m_programSize);
    }
}

void FormWindow::bringToFront() {
    x11::ManagedWindow::of(this).bringToFront(true);
    keepTopmostAboveFullScreen();
}

// By the time this queued call runs, the window may have been hidden or restored already.
void FormWindow::comeBackFromIcon() {
    if (!isVisible() || !isMinimized()) {
        return;
    }
    // Only the minimised bit is cleared, so a maximised state survives.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    bringToFront();
}

void FormWindow::paintEvent(QPaintEvent*) {
    // A borderless window paints nothing itself: the client widget covers the whole window.
    if (!hasCaption()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(SysColor::ButtonFace));
    classic::raisedEdge(painter, rect());
    paintCaption(painter);
}

void FormWindow::paintCaption(QPainter& painter) {
    const QRect bar = captionRect();
    const bool active = isActiveWindow();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, toQColor(active ? SysColor::ActiveCaption : SysColor::InactiveCaption));
    gradient.setColorAt(
        1, toQColor(active ? SysColor::GradientActiveCaption : SysColor::GradientInactiveCaption));
    painter.fillRect(bar, gradient);

    const bool tool = m_border == Border::FixedToolWindow;
    int textLeft = bar.left() + 2;
    // The icon is drawn only on non-tool captions, 16x16 and centred, and the text starts 3 pixels
    // after it.
    if (!tool && !m_icon.isNull()) {
        const QRect iconRect(bar.left() + 1, bar.top() + (bar.height() - 16) / 2, 16, 16);
        painter.drawPixmap(iconRect, m_icon);
        textLeft = iconRect.right() + 3;
    }
    const QRect box = closeBoxRect();
    painter.setFont(captionFont(tool));
    painter.setPen(toQColor(active ? SysColor::CaptionText : SysColor::InactiveCaptionText));
    // The text stops 2 pixels before the close box and is elided at the right to fit.
    const QRect textRect(textLeft, bar.top(), box.left() - 2 - textLeft, bar.height());
    const QString text =
        painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, textRect.width());
    drawText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    paintCloseBox(painter, box);
}

void FormWindow::paintCloseBox(QPainter& painter, const QRect& box) {
    painter.fillRect(box, toQColor(SysColor::ButtonFace));
    // The box looks pressed only while the press is held and the pointer is inside, so dragging
    // out shows it raised again.
    const bool down = m_closePressed && m_closeDown;
    if (down) {
        classic::sunkenEdge(painter, box);
    } else {
        classic::raisedEdge(painter, box);
    }
    // The cross: two pixels thick, centred, one pixel lower right when pressed.
    const int glyph = box.height() >= 14 ? 8 : 6;
    const int x0 = box.left() + (box.width() - glyph) / 2 + (down ? 1 : 0);
    // Example: a 16x14 box at (L, T) with glyph 8 puts the cross at x0 = L+4, y0 = T + (7/2) - 1 =
    // T+2, and the loop draws 7 rows.
    const int y0 = box.top() + (box.height() - glyph + 1) / 2 - 1 + (down ? 1 : 0);
    painter.setPen(toQColor(SysColor::ButtonText));
    for (int i = 0; i < glyph - 1; ++i) {
        painter.drawPoint(x0 + i, y0 + i);
        painter.drawPoint(x0 + i + 1, y0 + i);
        painter.drawPoint(x0 + glyph - 2 - i, y0 + i);
        painter.drawPoint(x0 + glyph - 1 - i, y0 + i);
    }
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        update(captionRect());
    }
    // Without a taskbar button or a minimise button nothing could bring the
    // window back, and the keys that end the show would never reach it.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_mayStayIconified) {
        // Queued so the minimise completes before it is undone.
        QMetaObject::invokeMethod(this, &FormWindow::comeBackFromIcon, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The window never closes itself: the form's unload decides, and destroys
    // the window when it goes through.
    event->ignore();
    // After detach m_form is null and a close request does nothing. Otherwise the unload runs
    // later through the runtime's dispatch, with the control-menu mode.
    if (Form* form = m_form; form != nullptr) {
        Runtime::instance().dispatch([form] { form->unload(vbFormControlMenu); });
    }
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (closeBoxRect().contains(at)) {
        m_closePressed = true;
        m_closeDown = true;
        update(closeBoxRect());
        return;
    }
    if (captionRect().contains(at)) {
        activateWindow();
        // The window manager's own move is preferred. When it is refused, the drag falls back to
        // the manual tracking below.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            return;
        }
        m_dragging = true;
        // The offset is the grip point relative to the window's position, so moves keep the same
        // spot under the pointer.
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_closePressed) {
        const bool inside = closeBoxRect().contains(event->position().toPoint());
        if (inside != m_closeDown) {
            m_closeDown = inside;
            update(closeBoxRect());
        }
    } else if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    if (!m_closePressed) {
        return;
    }
    // A click counts only when the release is inside the box. close() then reaches closeEvent,
    // which queues the unload.
    const bool clicked = closeBoxRect().contains(event->position().toPoint());
    m_closePressed = false;
    m_closeDown = false;
    update(closeBoxRect());
    if (clicked) {
        close();
    }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the focused command button, else the form's default
        // button: on an option button it presses the default one too.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
            focused != nullptr && focused->isEnabled()) {
            focused->click();
            return;
        }
        if (CommandButton* button = m_form != nullptr ? m_form->defaultButton() : nullptr;
            button != nullptr) {
            button->pressByKey();
            return;
        }
    }
    // Only the first character of the typed text is tried as an access key. A miss falls through
    // to forwarding.
    if ((event->modifiers() & Qt::AltModifier) && m_form != nullptr && !event->text().isEmpty()) {
        if (m_form->pressAccessKey(event->text().at(0))) {
            return;
        }
    }
    if (forwardToSoleControl(event, true)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
    if (forwardToSoleControl(event, false)) {
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// A key typed on the form itself, outside any control, reaches its one
// focusable control; a press also gives that control the focus.
bool FormWindow::forwardToSoleControl(QKeyEvent* event, bool focus) {
    // Forwarding happens only when nothing, the window itself or the client area has focus, so
    // keys meant for a focused control stay with it.
    if (m_form == nullptr ||
        !(focusWidget() == nullptr || focusWidget() == this || focusWidget() == m_client)) {
        return false;
    }
    Control* sole = m_form->soleFocusableControl();
    if (sole == nullptr || sole->widget() == nullptr) {
        return false;
    }
    if (focus) {
        sole->widget()->setFocus(Qt::OtherFocusReason);
    }
    // The copy is sent synchronously to the control's widget while the original event is still
    // being delivered here.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(sole->widget(), &copy);
    return true;
}

}  // namespace forms
