/*
 * Draws a hand-over as one RGB32 image. At the top is a header of text lines: a summary, then one
 * line per window event. Below it the frames sit in a grid three wide, each under a label line.
 * The grid's size is worked out first from the frame count and the first frame's size, so the
 * image is allocated once before any painting.
 */
#include "ContactSheet.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "HandOver.h"

namespace {

constexpr int kColumns = 3;
constexpr int kGap = 6;
constexpr int kLabel = 18;
constexpr int kHeaderLine = 16;

}  // namespace

bool writeContactSheet(const HandOver& handOver, const QString& file) {
    const std::vector<Frame>& frames = handOver.frames();
    // With no frames there is no tile size, so no file is written and the caller gets false.
    if (frames.empty()) {
        return false;
    }
    // Half size keeps the dialogs' text legible and the sheet of a long
    // hand-over within a few megapixels.
    const QSize tile = frames.front().image.size() / 2;
    // This rounds up: 7 frames give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
    // There is one line per event plus one for the summary, so 2 events take 6 + 16 * 3 = 54
    // pixels.
    const int header = kGap + kHeaderLine * static_cast<int>(handOver.events().size() + 1);
    // With 512-wide tiles the width is 3 * 518 + 6 = 1560.
    QImage sheet(kColumns * (tile.width() + kGap) + kGap,
                 header + rows * (tile.height() + kLabel + kGap) + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is drawn from its baseline, so 12 pixels down fits the 12-pixel font inside the
    // top.
    int y = kGap + 12;
    painter.drawText(kGap, y,
                     QString("hand-over %1: %2 frames, %3 bad")
                         .arg(handOver.number())
                         .arg(frames.size())
                         .arg(handOver.badFrames()));
    for (const WindowEvent& event : handOver.events()) {
        y += kHeaderLine;
        painter.drawText(kGap, y,
                         QString("+%1 ms  %2 \"%3\"")
                             .arg((event.at - handOver.start()) / 1000.0, 7, 'f', 1)
                             .arg(event.mapped ? "map  " : "unmap")
                             .arg(QString::fromStdString(event.title)));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const QPoint origin(kGap + column * (tile.width() + kGap),
                            header + row * (tile.height() + kLabel + kGap));
        const bool bad = !frame.faults.isEmpty();
        painter.setPen(bad ? QColor(255, 90, 90) : Qt::white);
        painter.drawText(QRect(origin, QSize(tile.width(), kLabel)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString("+%1 ms %2")
                             .arg((frame.at - handOver.start()) / 1000.0, 0, 'f', 1)
                             .arg(frame.faults.join("; ")));
        const QRect place(origin + QPoint(0, kLabel), tile);
        painter.drawImage(
            place, frame.image.scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (bad) {
            painter.setPen(QPen(QColor(255, 0, 0), 3));
            // Insetting the rectangle keeps the 3-pixel pen inside the tile, clear of its
            // neighbours.
            painter.drawRect(place.adjusted(1, 1, -2, -2));
        }
    }
    painter.end();
    // The painter is ended above before saving, so the image is finished when it is written.
    return sheet.save(file);
}
