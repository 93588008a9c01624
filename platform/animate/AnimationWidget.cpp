/*
 * Plays a clip of frames in a child widget. open stores the frames and shows frame 0. play records
 * a range, a repeat count and a start time on the shared clock. Each tick works out the frame from
 * elapsed time, shows it and books the next tick. showFrame only records the index and asks for a
 * repaint, and paintEvent draws that frame, at the corner or centred. stop cancels the single
 * pending timer, and the destructor calls it too.
 */
#include "platform/animate/AnimationWidget.h"

#include <QPainter>
#include <algorithm>

namespace animate {

namespace {

// A clip that claims no frame period would spin the clock; 1 ms is faster
// than any screen shows.
constexpr clk::Micros kShortestPeriod = 1000;

}  // namespace

AnimationWidget::AnimationWidget(QWidget* parent, clk::Clock& clock, AnimationStyle style)
    : QWidget(parent), m_clock(clock), m_style(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The parent's background shows around the clip and through its key
    // colour; an opaque clip simply paints over it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

AnimationWidget::~AnimationWidget() {
    stop();
}

void AnimationWidget::open(ClipFrames frames) {
    // Stops any running play first. An empty clip then leaves the widget closed.
    closeClip();
    m_frames = std::move(frames);
    if (m_frames.isEmpty()) {
        return;
    }
    if (!m_style.centre) {
        resize(m_frames.size());
    }
    showFrame(0);
    if (m_style.autoPlay) {
        // Auto-play means the whole clip, looping without end.
        play(kForever, 0, m_frames.count() - 1);
    }
}

void AnimationWidget::closeClip() {
    stop();
    m_frames = ClipFrames{};
    m_current = -1;
    update();
}

bool AnimationWidget::play(int repeat, int from, int to) {
    if (!isOpen() || from < 0 || to < from || to >= m_frames.count()) {
        return false;
    }
    // A second request returns true and does not restart the play.
    if (isPlaying()) {
        return true;
    }
    showFrame(from);
    // These cases need no timer: the frame is shown and isPlaying stays false.
    if (from == to || repeat == 0) {
        return true;
    }
    m_from = from;
    m_to = to;
    m_repeat = repeat;
    m_startedAt = m_clock.now();
    // Frame from is already on show, so the first tick is due one period after the start.
    scheduleNextFrame(1);
    return true;
}

void AnimationWidget::stop() {
    if (m_timer) {
        m_clock.stop(*m_timer);
        m_timer.reset();
    }
}

clk::Micros AnimationWidget::framePeriod() const {
    return std::max<clk::Micros>(m_frames.microsPerFrame(), kShortestPeriod);
}

void AnimationWidget::scheduleNextFrame(std::int64_t step) {
    stop();
    // The due time comes from the start, not from the last tick. A late tick gets a wait of 0,
    // clamped, instead of a negative one.
    const clk::Micros due = m_startedAt + step * framePeriod();
    const clk::Micros wait = std::max<clk::Micros>(due - m_clock.now(), 0);
    // Rounded up: a tick never comes before its frame is due.
    const int waitMs = static_cast<int>((wait + 999) / 1000);
    m_timer = m_clock.start(std::max(waitMs, 1), [this] { tick(); });
}

void AnimationWidget::tick() {
    // Example: a 100 ms period and a tick at 350 ms give step 3. With from 2 and to 5, span is 4,
    // so frame 5 is shown. With repeat 2, step 8 gives 8/4 = 2, which stops play on frame 5.
    const std::int64_t step = (m_clock.now() - m_startedAt) / framePeriod();
    const std::int64_t span = m_to - m_from + 1;
    if (m_repeat != kForever && step / span >= m_repeat) {
        stop();
        showFrame(m_to);
        return;
    }
    showFrame(m_from + static_cast<int>(step % span));
    scheduleNextFrame(step + 1);
}

void AnimationWidget::showFrame(int frame) {
    // Skips the repaint when the frame is unchanged.
    if (frame == m_current) {
        return;
    }
    m_current = frame;
    update();
}

void AnimationWidget::paintEvent(QPaintEvent*) {
    if (m_current < 0 || m_frames.isEmpty()) {
        return;
    }
    const QImage& image = m_frames.frame(m_current);
    QPoint at{0, 0};
    if (m_style.centre) {
        // A frame larger than the widget gets a negative offset, so its edges are cut off equally
        // on both sides.
        at = QPoint{(width() - image.width()) / 2, (height() - image.height()) / 2};
    }
    QPainter painter(this);
    painter.drawImage(at, image);
}

}  // namespace animate
