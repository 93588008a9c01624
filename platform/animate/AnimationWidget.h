#pragma once

#include <QWidget>
#include <optional>

#include "platform/animate/ClipFrames.h"
#include "platform/clock/Clock.h"

namespace animate {

struct AnimationStyle {
    bool centre{false};       // keep the window's size and draw the clip in its middle
    bool transparent{false};  // the first frame's top-left colour shows the parent through
    bool autoPlay{false};     // start playing for ever as soon as a clip is opened
};

// The player window of the common animation control: it shows one frame of a
// silent clip at a time and steps through them on the runtime clock at the
// clip's own frame period, so virtual time sees exactly the frames a person
// would. It is decoration only and lets every mouse event through.
class AnimationWidget final : public QWidget {
public:
    static constexpr int kForever = -1;

    AnimationWidget(QWidget* parent, clk::Clock& clock, AnimationStyle style);
    ~AnimationWidget() override;

    // Replaces any open clip and shows its first frame; without the centre
    // style the window takes the clip's frame size.
    void open(ClipFrames frames);
    void closeClip();
    bool isOpen() const { return !m_frames.isEmpty(); }

    // Plays frames from..to (inclusive) repeat times, or for ever; false when
    // the range is not inside the clip. from == to shows that frame only. A
    // request while playing leaves the running play alone: a caller that asks
    // for playing once the clip already plays wants it to go on.
    bool play(int repeat, int from, int to);
    // Stops where it is; the frame on show stays.
    void stop();

    bool isPlaying() const { return m_timer.has_value(); }
    // The frame on show, or -1 when no clip is open.
    int currentFrame() const { return m_current; }
    int frameCount() const { return m_frames.count(); }
    QSize frameSize() const { return m_frames.size(); }
    AnimationStyle style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int frame);
    void tick();
    void scheduleNextFrame(std::int64_t step);
    clk::Micros framePeriod() const;

    clk::Clock& m_clock;
    AnimationStyle m_style;
    ClipFrames m_frames;
    int m_current{-1};

    // The play in progress: its range, its repeats, and when it began, from
    // which every frame's moment is worked out so that late ticks never drift.
    int m_from{0};
    int m_to{0};
    int m_repeat{0};
    clk::Micros m_startedAt{0};
    std::optional<clk::TimerId> m_timer;
};

}  // namespace animate
