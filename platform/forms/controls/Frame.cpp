/*
 * Implements the frame control. Its widget fills itself with BackColor and, when it has a border,
 * paints the etched box with the caption cut into the top line. A Frame is both a control and a
 * container, and its widget is the host for the controls placed in it. The widget reads the design
 * by reference from the Frame that owns it, so the Frame has to outlive its widget.
 */
#include "platform/forms/controls/Frame.h"

#include <QPainter>

#include "platform/forms/BoldText.h"
#include "platform/forms/ClassicPaint.h"
#include "platform/forms/Form.h"
#include "platform/forms/IconLoader.h"

namespace forms {

class FrameWidget final : public QWidget {
public:
    FrameWidget(QWidget* parent, const FrameDesign& design) : QWidget(parent), m_design(design) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toQColor(design.BackColor));
        setPalette(palette);
        setFont(design.Font.toQFont());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_design.BorderStyle == 0) {
            return;  // the background fill is the whole look
        }
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // The box starts half a text line down, so its top edge runs through the middle of the
        // caption.
        const int lineY = metrics.height() / 2;
        classic::etchedRect(painter, QRect(0, lineY, width(), height() - lineY));
        if (!m_design.Caption.isEmpty()) {
            const int textWidth = metrics.horizontalAdvance(m_design.Caption);
            // The caption starts 8 pixels in. The 2 extra pixels of width and the 1-pixel shift of
            // the text leave a small gap on each side of it.
            const QRect textRect(8, 0, textWidth + 2, metrics.height());
            // Filling with the back colour blanks out the etched line behind the caption.
            painter.fillRect(textRect, toQColor(m_design.BackColor));
            painter.setPen(toQColor(SysColor::ButtonText));
            drawText(painter, textRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     m_design.Caption);
        }
    }

private:
    const FrameDesign& m_design;
};

Frame::Frame(Container& container, FrameDesign design)
    : Control(container, placementOf(design)), m_design(std::move(design)) {}

QWidget* Frame::create(QWidget* parent) {
    m_frame = new FrameWidget(parent, m_design);
    const FormDesign& formDesign = Control::form().design();
    // The custom pointer needs both the design flag and a MouseIcon on the form. Its hot spot is
    // the picture's top-left corner.
    if (m_design.CustomPointer && !formDesign.MouseIcon.isEmpty()) {
        m_frame->setCursor(QCursor(loadPicture(formDesign.MouseIcon), 0, 0));
    } else {
        // A frame with no pointer of its own shows the standard arrow, not
        // the form's custom pointer.
        m_frame->setCursor(Qt::ArrowCursor);
    }
    return m_frame;
}

QWidget* Frame::host() const {
    return m_frame;
}

}  // namespace forms
