#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace bench {

// Make before break for the floor program, written plainly: a window that a
// hand-over takes away stays mapped until every window shown since is on the
// screen, for at most kMostHeldMs. A window is on the screen once the
// compositor's changes to the root window's pixels (the Damage extension),
// reported after its first paint, have covered all but a tenth of it. So the
// floor's screens stand as long as the program's, which holds its windows so.
class FloorHandOvers : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr int kMostHeldMs = 150;

    FloorHandOvers();
    ~FloorHandOvers() override;
    FloorHandOvers(const FloorHandOvers&) = delete;
    FloorHandOvers& operator=(const FloorHandOvers&) = delete;

    // Shows the window and follows it until its first frame is on the screen.
    void show(QWidget* window);
    // Hides the window at once when no window shown is on its way to the
    // screen; else once they all are there, or after kMostHeldMs.
    void hide(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    struct Coming {
        QPointer<QWidget> window;
        QElapsedTimer since;
        QRegion left;  // of its place, what the screen has not redrawn since its paint
        qint64 whole{0};
        std::uint16_t marker{0};
        bool painted{false};
    };

    void painted(QWindow* handle);
    bool anyComing();
    void drawn(const QRect& area, std::uint16_t sequence);
    void settle();
    void release(const QPointer<QWidget>& window);

    xcb_connection_t* m_connection{nullptr};
    std::uint32_t m_root{0};
    std::uint8_t m_damageEvent{0};
    std::uint32_t m_damage{0};
    std::vector<Coming> m_coming;
    std::vector<QPointer<QWidget>> m_held;
};

}  // namespace bench
