#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace bench {

// The program's rules for showing and taking away screens, written plainly
// for the floor program, so that its screens stand as long as a person sees
// the program's stand:
//   - The windows shown together appear together, the one asked to be active
//     once it is: each is mapped wholly transparent and given its opacity back
//     once every one has painted and that one has the focus, or after
//     kMostConcealedMs (counted from the last one shown). The one asked to be
//     active comes last, once the others are on the screen, or
//     kMostConcealedMs after them.
//   - Make before break: a window that a hand-over takes away stays mapped
//     until every window shown since is on the screen, for at most
//     kMostHeldMs; where the one asked to be active comes last, it goes
//     before that one comes, which comes once the screen has been redrawn
//     where the windows that went stood, or kMostConcealedMs on.
// A window is on the screen once the compositor's changes to the root
// window's pixels (the Damage extension), reported after it was given its
// opacity back, have covered all but a tenth of it.
class FloorHandOvers : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr int kMostHeldMs = 150;
    static constexpr int kMostConcealedMs = 100;

    FloorHandOvers();
    ~FloorHandOvers() override;
    FloorHandOvers(const FloorHandOvers&) = delete;
    FloorHandOvers& operator=(const FloorHandOvers&) = delete;

    // Shows the window and follows it until its first frame is on the screen;
    // with activate, it is the one to be active when the windows shown with
    // it appear, else it is shown without taking the focus.
    void show(QWidget* window, bool activate = true);
    // Hides the window at once when no window shown is on its way to the
    // screen; else once they all are there, or after kMostHeldMs.
    void hide(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    struct Coming {
        QPointer<QWidget> window;
        QElapsedTimer since;
        QRegion left;  // of its place, what the screen has not redrawn since its reveal
        qint64 whole{0};
        std::uint16_t marker{0};
        bool painted{false};
        bool revealed{false};
        bool last{false};  // the one asked to be active, revealed after the others
    };

    void painted(QWindow* handle);
    void tryReveal();
    void reveal();
    void revealLast(bool late);
    void watch(Coming& coming, std::uint16_t marker);
    void revealOverCleared();
    void writeOpacity(QWidget* window, qreal level);
    bool anyComing();
    void drawn(const QRect& area, std::uint16_t sequence);
    void settle();
    void release(const QPointer<QWidget>& window);

    xcb_connection_t* m_connection{nullptr};
    std::uint32_t m_root{0};
    std::uint8_t m_damageEvent{0};
    std::uint32_t m_damage{0};
    std::uint32_t m_opacity{0};
    std::vector<Coming> m_coming;
    std::vector<QPointer<QWidget>> m_held;
    QPointer<QWidget> m_wanted;
    QTimer m_concealedTooLong;
    QTimer m_lastTooLate;
    // The last one, once the screen is redrawn where the windows held stood.
    QPointer<QWidget> m_overCleared;
    QRegion m_clearLeft;
    std::uint16_t m_clearMarker{0};
    QTimer m_clearTooLate;
};

}  // namespace bench
