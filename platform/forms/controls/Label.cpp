/*
 * Implements the label control. The control keeps the caption and fore colour, and applyLook()
 * copies them, with the design's back colour, onto the Qt label whenever one exists;
 * restoreDesign() resets both values from the design. Showing and hiding go through setShown,
 * which keeps the widget visible to Qt and only stops its painting and its mouse input. A
 * left-button release inside the label reaches form code through Runtime::dispatch.
 */
#include "platform/forms/controls/Label.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/forms/Runtime.h"

namespace forms {

class LabelWidget final : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

    // A label has no window of its own: hidden, it only stops painting and
    // lets the pointer through to what lies under it. Hiding or showing a Qt
    // widget under the pointer asks the X server where the pointer is, a
    // round trip for every letter the black screen types and for every blink
    // of its prompt.
    void setShown(bool shown) {
        // Repeating the current state returns before any repaint is requested.
        if (shown == m_shown) {
            return;
        }
        m_shown = shown;
        // A hidden label lets mouse events pass through to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        applyBackground();
        update();
    }
    void setOpaque(bool opaque) {
        m_opaque = opaque;
        applyBackground();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_shown) {
            QLabel::paintEvent(event);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click counts only when the left button is released inside the label, so dragging off
        // the label before releasing cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            // The handler is copied first, so clearing onClick during the handler leaves the
            // running function intact.
            auto click = onClick;
            Runtime::instance().dispatch(click);
        }
    }

private:
    // With BackStyle 1 the back colour is painted only while the label is shown; otherwise the
    // container shows through.
    void applyBackground() { setAutoFillBackground(m_shown && m_opaque); }

    bool m_shown{true};
    bool m_opaque{false};
};

Label::Label(Container& container, LabelDesign design, LabelEvents events)
    : Control(container, placementOf(design)),
      m_design(std::move(design)),
      m_events(std::move(events)),
      m_caption(m_design.Caption),
      m_foreColor(m_design.ForeColor) {}

void Label::restoreDesign() {
    m_caption = m_design.Caption;
    m_foreColor = m_design.ForeColor;
}

QWidget* Label::create(QWidget* parent) {
    m_label = new LabelWidget(parent);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setMargin(0);
    m_label->setIndent(0);
    const Qt::Alignment horizontal = m_design.Alignment == 1   ? Qt::AlignRight
                                     : m_design.Alignment == 2 ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
    m_label->setAlignment(horizontal | Qt::AlignTop);
    m_label->setFont(m_design.Font.toQFont());
    m_label->setOpaque(m_design.BackStyle == 1);
    m_label->onClick = m_events.Click;
    applyLook();
    return m_label;
}

void Label::unhook() {
    if (m_label != nullptr) {
        m_label->onClick = nullptr;
    }
    m_label = nullptr;
}

void Label::showWidget(bool visible) {
    // The widget is made visible to Qt once. After that only setShown changes, so Qt never really
    // hides or shows it.
    if (m_label->isHidden()) {
        m_label->setVisible(true);
    }
    m_label->setShown(visible);
}

void Label::applyLook() {
    // Before create() or after unhook() there is no widget. The values then wait in the control
    // until create() applies them.
    if (m_label == nullptr) {
        return;
    }
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, toQColor(m_foreColor));
    palette.setColor(QPalette::Window, toQColor(m_design.BackColor));
    m_label->setPalette(palette);
    m_label->setText(m_caption);
}

QString Label::caption() const {
    touch();
    return m_caption;
}

void Label::setCaption(const QString& v) {
    touch();
    // An unchanged caption returns early, so setting the same text again causes no setText and no
    // repaint.
    if (v == m_caption) {
        return;
    }
    m_caption = v;
    applyLook();
}

OleColor Label::foreColor() const {
    touch();
    return m_foreColor;
}

void Label::setForeColor(const OleColor& v) {
    touch();
    m_foreColor = v;
    applyLook();
}

}  // namespace forms
