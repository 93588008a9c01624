#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowManagerQuirks.h"

// The window manager as the window services speak to it: who it is, and what
// they ask of it about the program's windows beyond what Qt writes itself.
// The program speaks to the server's manager through xcb; a test puts one in
// its place that records what would have been said.
namespace x11 {

enum class StateChange { Remove = 0, Add = 1 };
// The EWMH states (_NET_WM_STATE_...) that the window services ask for.
enum class NetState { Above, FullScreen, SkipTaskbar, SkipPager };
// The EWMH window types (_NET_WM_WINDOW_TYPE_...) that the window services
// give a window in place of Qt's.
enum class NetWindowType { Normal, Dialog };

class WindowManager {
public:
    virtual ~WindowManager() = default;

    // Asked once a run: the answer costs round trips to the server.
    virtual Desktop desktop() = 0;

    // Makes the state property of a window about to be shown hold exactly
    // these states, without reading it first.
    virtual void replaceUnmappedState(WindowId window, const QList<NetState>& states) = 0;
    // Adds or removes states of a window that has been shown, whether or not
    // the manager has taken it yet.
    virtual void changeShownState(WindowId window, StateChange change,
                                  const QList<NetState>& states) = 0;
    // WM_TRANSIENT_FOR: managers keep a transient above its owner's layer.
    // Owner 0: a transient of nothing.
    virtual void setTransientFor(WindowId window, WindowId owner) = 0;
    // _NET_WM_WINDOW_TYPE, which managers read again when it changes.
    virtual void setWindowType(WindowId window, NetWindowType type) = 0;
    // The layer of the GNOME 1 window manager hints above the panels
    // ("dock"), whoever has the focus: written before the map, or asked of
    // the manager once the window is shown.
    virtual void setUnmappedLayerAboveDock(WindowId window) = 0;
    virtual void requestLayerAboveDock(WindowId window) = 0;
    // _NET_RESTACK_WINDOW, as a pager asks it: the one source whose
    // restacking mutter carries out.
    virtual void restackBelow(WindowId window, WindowId sibling) = 0;
};

// The one the window services speak to: the server's, unless a test put
// another in its place.
WindowManager& windowManager();
// Whether the running manager needs that, looked up once a run.
bool windowManagerNeeds(Quirk quirk);
// For tests: speaks to this one from now on (null: the server's again) and
// looks its quirks up anew.
void useWindowManager(std::unique_ptr<WindowManager> manager);

}  // namespace x11
