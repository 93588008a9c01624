#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowChild.h"

// The window manager's view of one of the program's top-level windows: kept
// above the others or not, off the taskbar, a transient of another window,
// and where it stacks. The window manager forgets a window's state whenever
// the window is withdrawn, so what the program asked lives with the widget
// and is written again at every show, before the map. Never re-creates the
// native window, so handles and native child windows stay valid. With no
// window manager the states are mere properties, and raises do the stacking.
namespace x11 {

class ManagedWindow : public WindowChild<ManagedWindow> {
public:
    static constexpr const char* kObjectName = "x11ManagedWindow";

    static bool isKeptAbove(const QWidget* topLevel);

    // Above every ordinary window (_NET_WM_STATE_ABOVE); keeping a window
    // above also brings it in front of those kept above before it, and
    // activates it. A hidden window stays hidden.
    void setKeptAbove(bool above);
    bool keptAbove() const { return m_above; }
    // Off the taskbar and the pager, now or from the next show.
    void keepOffTaskbar();
    // Over the whole monitor the window stands on, panels included
    // (_NET_WM_STATE_FULLSCREEN), from the next show. Window managers keep a
    // maximised window out of the panels' room, whatever its geometry.
    void coverWholeMonitor();
    // WM_TRANSIENT_FOR: window managers keep a transient above its owner's
    // layer. Null owner: a transient of nothing.
    void setTransientFor(QWidget* owner);

    // Raises (and activates, when asked) within the window's layer, at once:
    // Qt would leave the request in its buffer until its next event.
    void bringToFront(bool activate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowChild<ManagedWindow>;
    explicit ManagedWindow(QWidget* topLevel);
    void applyBeforeMap();
    QWindow* awaitedOwnerHandle() const;
    // The awaited owner is on the screen: the manager hears of it again.
    // owner: its state, if it has any.
    void ownerOnTheScreen(WindowId ownerId, const ManagedWindow* owner);

    bool m_above{false};
    bool m_offTaskbar{false};
    bool m_fullScreen{false};
    // The owner the manager was last told of since the window was last shown
    // (Qt writes the window's owner anew at each show); none told: nullopt.
    std::optional<WindowId> m_toldOwner;
    // An owner not on the screen yet when told: told again once it is.
    QPointer<QWidget> m_ownerAwaited;
};

// Hides the window at once: Qt leaves the request in its buffer until its loop
// next waits, which after a hand-over is after the first paint of every
// window just shown.
void hideAtOnce(QWidget* topLevel);
// Lets the pointer's presses and moves pass through the window to whatever
// lies beneath it, as if it were not there; for a window on its way out.
void passInputThrough(QWidget* topLevel);

}  // namespace x11
