#pragma once

#include "platform/x11/WindowManager.h"

// The window manager of the X server, spoken to through Qt's xcb connection.
// A state of a client window (_NET_WM_STATE) is a property before the window
// is mapped, which the manager reads when it takes the window (Qt merges its
// own states into what it finds there); once the manager has it, only the
// manager changes it, on request by a client message to the root. Without X
// every request goes nowhere.
namespace x11 {

class XcbWindowManager final : public WindowManager {
public:
    Desktop desktop() override;
    void replaceUnmappedState(WindowId window, const QList<NetState>& states) override;
    void changeShownState(WindowId window, StateChange change,
                          const QList<NetState>& states) override;
    void setTransientFor(WindowId window, WindowId owner) override;
    void setWindowType(WindowId window, NetWindowType type) override;
    void setUnmappedLayerAboveDock(WindowId window) override;
    void requestLayerAboveDock(WindowId window) override;
    void restackBelow(WindowId window, WindowId sibling) override;
};

}  // namespace x11
