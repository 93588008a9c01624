/*
 * Collects the window events and screen frames of one hand-over and judges the frames by sampling
 * pixels. judge() derives the spots an old and a new screen share from the events, walks the
 * frames in order marking coverage and the dialog's caption state on each Frame, then applies
 * checks across the whole run. judge() sees only what add() has stored by then, and
 * dialogInactive() and dialogTurnedInactive() read the flags judge() sets.
 */
#include "HandOver.h"

#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace {

// The program's classic caption bar: a frame of 3 pixels, a bar 18 high,
// shaded from left to right.
constexpr int kFrame = 3;
constexpr int kCaption = 18;
const QColor kActive[] = {QColor(0x0A, 0x24, 0x6A), QColor(0xA6, 0xCA, 0xF0)};
const QColor kInactive[] = {QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0)};

// Checks red, green and blue each on its own; alpha plays no part.
bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Linear blend: t 0 gives ends[0], t 1 gives ends[1], 0.5 their midpoint.
QColor along(const QColor (&ends)[2], double t) {
    return QColor::fromRgbF(ends[0].redF() + t * (ends[1].redF() - ends[0].redF()),
                            ends[0].greenF() + t * (ends[1].greenF() - ends[0].greenF()),
                            ends[0].blueF() + t * (ends[1].blueF() - ends[0].blueF()));
}

// Spots off the image give an invalid QColor instead of a pixel() read out of range.
QColor at(const QImage& image, QPoint spot) {
    return image.rect().contains(spot) ? QColor(image.pixel(spot)) : QColor();
}

// 260000 microseconds gives "260.0".
QString ms(Micros micros) {
    return QString::number(micros / 1000.0, 'f', 1);
}

}  // namespace

// Moves are never stored: they only update the rect of each mapped event of the same window, so
// bareSpots() sees where it was placed. A move of a window without a map here is dropped.
void HandOver::add(const WindowEvent& event) {
    if (!event.moved) {
        m_events.push_back(event);
        return;
    }
    // Where it stands now is where it stood at its map in this hand-over.
    for (WindowEvent& known : m_events) {
        if (known.window == event.window && known.mapped) {
            known.rect = event.rect;
        }
    }
}

std::vector<QPoint> HandOver::bareSpots() const {
    // Where an old screen and a new one overlap: the middle and four points
    // near the corners of the overlap, clear of the frames' edges.
    std::vector<QPoint> spots;
    // Example: an unmap of 200,150 600x450 against a full-screen map overlaps in that rect, giving
    // the centre 499,374 and inner corners from 212,162 to 787,587. Overlaps under 40 pixels
    // either way, empty ones included, give none; spots may repeat.
    for (const WindowEvent& gone : m_events) {
        if (gone.mapped) {
            continue;
        }
        for (const WindowEvent& come : m_events) {
            const QRect both = come.mapped ? gone.rect.intersected(come.rect) : QRect();
            if (both.width() < 40 || both.height() < 40) {
                continue;
            }
            const QRect inner = both.adjusted(12, 12, -12, -12);
            spots.insert(spots.end(), {both.center(), inner.topLeft(), inner.topRight(),
                                       inner.bottomLeft(), inner.bottomRight()});
        }
    }
    return spots;
}

bool HandOver::bare(const QImage& image, QPoint spot) const {
    return near(at(image, spot), m_looks.background, 6);
}

bool HandOver::dimmed(const QImage& image, QPoint spot) const {
    // Under the translucent black, of alpha 122.
    const QColor& b = m_looks.background;
    // Black at alpha 122 keeps 133/255 of each channel, rounded: a red of 200 becomes
    // (200*133+127)/255 = 104.
    const QColor dim((b.red() * 133 + 127) / 255, (b.green() * 133 + 127) / 255,
                     (b.blue() * 133 + 127) / 255);
    return near(at(image, spot), dim, 6);
}

bool HandOver::onItsWay(const QImage& image) const {
    const QPoint corner = m_looks.bareCorner;
    if (!bare(image, corner)) {
        return false;
    }
    // The corner must be bare and some point above it dimmed. With the corner at y 738 the 16
    // samples fall at 0, 46, 92 ... 691, on the corner's column.
    constexpr int kSpots = 16;
    for (int i = 0; i < kSpots; ++i) {
        if (dimmed(image, {corner.x(), corner.y() * i / kSpots})) {
            return true;
        }
    }
    return false;
}

void HandOver::judge() {
    const std::vector<QPoint> spots = bareSpots();
    // The last mapped event with the title wins; with dimmedDialog empty no dialog is judged and
    // every dialog flag stays false.
    const WindowEvent* dialog = nullptr;
    for (const WindowEvent& event : m_events) {
        if (event.mapped && !m_looks.dimmedDialog.isEmpty() &&
            QString::fromStdString(event.title) == m_looks.dimmedDialog) {
            dialog = &event;
        }
    }
    QPoint caption;
    double shade = 0;
    if (dialog != nullptr) {
        // Right of the caption's text, left of the close box.
        const int left = dialog->rect.x() + kFrame;
        const int width = dialog->rect.width() - 2 * kFrame;
        // Example: a dialog at 380,300 of width 334 gives left 383, width 328, sample point
        // 586,312 and shade (586.5-383)/328, about 0.62.
        caption = {left + width * 62 / 100, dialog->rect.y() + kFrame + kCaption / 2};
        shade = (caption.x() + 0.5 - left) / width;
    }
    // A spot counts once a screen has covered it: the first screen of all
    // comes onto a bare desktop.
    std::vector<bool> covered(spots.size(), false);
    for (std::size_t index = 0; index < m_frames.size(); ++index) {
        Frame& frame = m_frames[index];
        for (std::size_t i = 0; i < spots.size(); ++i) {
            if (!bare(frame.image, spots[i])) {
                covered[i] = true;
            } else if (covered[i]) {
                frame.faults
                    << QString("bare desktop at %1,%2").arg(spots[i].x()).arg(spots[i].y());
                // One bare-desktop fault makes the frame bad; the break leaves this frame's later
                // spots unmarked.
                break;
            }
        }
        if (dialog == nullptr) {
            continue;
        }
        const QColor seen = at(frame.image, caption);
        frame.dialogActive = near(seen, along(kActive, shade), 12);
        // Active counts as shown; a caption near neither gradient leaves the dialog unshown in
        // this frame.
        frame.dialogShown = frame.dialogActive || near(seen, along(kInactive, shade), 12);
        // A composited frame on its way is excused if the frame it becomes shows the corner
        // dimmed.
        if (frame.dialogShown && bare(frame.image, m_looks.bareCorner) &&
            !(m_looks.composited && presentedDimmed(index))) {
            (m_looks.shownAsMapped ? frame.limits : frame.faults)
                << QString("\"%1\" on an undimmed screen").arg(m_looks.dimmedDialog);
        }
    }
    // The screen may keep still while the dialog waits for the focus: judged
    // on the first frame after the wait, which shows it active or the end.
    if (const Micros inactive = dialogInactive(); inactive > kMostInactive) {
        // dialogInactive() is -1 without frames, so back() is only reached with frames. Example:
        // shown at 40 ms, active at 300 ms gives 260 ms, charged to the frame at 300.
        const auto late = std::find_if(m_frames.begin(), m_frames.end(),
                                       [](const Frame& f) { return f.dialogActive; });
        Frame& judged = late != m_frames.end() ? *late : m_frames.back();
        (m_looks.shownAsMapped ? judged.limits : judged.faults)
            << QString("\"%1\" inactive for %2 ms").arg(m_looks.dimmedDialog).arg(ms(inactive));
    }
    // These faults hold even under shownAsMapped; with no dialog nothing is active and the loop is
    // empty.
    const auto firstActive = std::find_if(m_frames.begin(), m_frames.end(),
                                          [](const Frame& f) { return f.dialogActive; });
    for (auto frame = firstActive; frame != m_frames.end(); ++frame) {
        if (frame->dialogShown && !frame->dialogActive) {
            frame->faults << QString("\"%1\" turned inactive").arg(m_looks.dimmedDialog);
        }
    }
}

bool HandOver::presentedDimmed(std::size_t index) const {
    // Starts at index itself; running off the end returns false, so strips that never finish stay
    // faults.
    while (index < m_frames.size() && onItsWay(m_frames[index].image)) {
        ++index;
    }
    return index < m_frames.size() && dimmed(m_frames[index].image, m_looks.bareCorner);
}

int HandOver::badFrames() const {
    return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(),
                                          [](const Frame& f) { return !f.faults.isEmpty(); }));
}

Micros HandOver::oldScreenKept() const {
    // Each unmap against the last map of another window before it: the
    // first screen's own map may open the hand-over that ends it.
    Micros longest = -1;
    for (auto gone = m_events.begin(); gone != m_events.end(); ++gone) {
        if (gone->mapped) {
            continue;
        }
        // Searches back from the event before the unmap. Example: a map at 15 ms and another
        // window's unmap at 70 ms give 55 ms.
        const auto came = std::find_if(
            std::make_reverse_iterator(gone), m_events.rend(),
            [gone](const WindowEvent& e) { return e.mapped && e.window != gone->window; });
        if (came != m_events.rend()) {
            longest = std::max(longest, gone->at - came->at);
        }
    }
    return longest;
}

Micros HandOver::dialogInactive() const {
    Micros shown = -1;
    for (const Frame& frame : m_frames) {
        // Active implies shown, so the first active frame is never before the first shown one and
        // the result is at least 0.
        if (frame.dialogShown && shown < 0) {
            shown = frame.at;
        }
        if (frame.dialogActive) {
            return frame.at - shown;
        }
    }
    return shown < 0 ? -1 : m_frames.back().at - shown;
}

Micros HandOver::dialogTurnedInactive() const {
    const auto firstActive = std::find_if(m_frames.begin(), m_frames.end(),
                                          [](const Frame& f) { return f.dialogActive; });
    if (firstActive == m_frames.end()) {
        return -1;
    }
    Micros longest = 0;
    // since marks where the current inactive stretch began, -1 outside one; frames without the
    // dialog neither start nor end one. Example: active at 40, inactive at 500, active at 900
    // gives 400 ms.
    Micros since = -1;
    for (auto frame = firstActive; frame != m_frames.end(); ++frame) {
        if (frame->dialogActive) {
            if (since >= 0) {
                longest = std::max(longest, frame->at - since);
            }
            since = -1;
        } else if (frame->dialogShown && since < 0) {
            since = frame->at;
        }
    }
    return since < 0 ? longest : std::max(longest, m_frames.back().at - since);
}

QString HandOver::summary() const {
    QStringList parts;
    for (const WindowEvent& event : m_events) {
        parts << QString("%1 %2 at +%3 ms")
                     .arg(QString::fromStdString(event.title), event.mapped ? "mapped" : "unmapped",
                          ms(event.at - start()));
    }
    QString line = QString("hand-over %1: %2; %3 frames, %4 bad")
                       .arg(m_number)
                       .arg(parts.join(", "))
                       .arg(m_frames.size())
                       .arg(badFrames());
    // The later parts appear only when measured; "then again" needs a positive time.
    if (const Micros kept = oldScreenKept(); kept >= 0) {
        line += QString("; an old screen went %1 ms after the new one's map").arg(ms(kept));
    }
    if (const Micros inactive = dialogInactive(); inactive >= 0) {
        line += QString("; the dialog showed inactive for %1 ms").arg(ms(inactive));
    }
    if (const Micros turned = dialogTurnedInactive(); turned > 0) {
        line += QString(", then again for %1 ms").arg(ms(turned));
    }
    return line;
}
