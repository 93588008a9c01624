#pragma once

#include <cstdint>
#include <optional>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowChild.h"

struct xcb_client_message_event_t;

// A window's frames in step with the window manager's compositor, by the
// extended form of _NET_WM_SYNC_REQUEST_COUNTER: a second counter that the
// program keeps odd while the manager is to draw nothing new of the window,
// and sets even again to let it go. The manager then sends _NET_WM_FRAME_DRAWN
// with that value once a frame of the screen shows what the window drew. A
// window whose counter is odd at its map is not drawn at all until it turns
// even. Where nothing else tells when a window is on the screen (XWayland),
// this does, on the managers that offer it (mutter, GNOME Shell).
namespace x11 {

class FrameSync : public WindowChild<FrameSync> {
public:
    static constexpr const char* kObjectName = "x11FrameSync";

    // Whether the window manager sends _NET_WM_FRAME_DRAWN: asks the server.
    static bool offeredByManager();

    ~FrameSync() override;

    // Whether the window has the counter: Qt gave it the first one, which the
    // second joins before its first map.
    bool active() const { return m_counter != 0; }
    // The manager draws nothing new of the window, nor the window itself
    // before its first frame, until it is let go.
    void holdBack();
    // Lets the window's frames be drawn; the frame that shows them comes
    // with the value returned.
    std::uint64_t letGo();
    // The manager asks for the counter to reach `value` once the window has
    // followed a change of its size (_NET_WM_SYNC_REQUEST).
    void answer(std::uint64_t value);

    // The window and value that a _NET_WM_FRAME_DRAWN message tells drawn.
    struct Drawn {
        WindowId window;
        std::uint64_t value;
    };
    static std::optional<Drawn> drawn(const xcb_client_message_event_t& message);
    // The window and value that a manager's _NET_WM_SYNC_REQUEST asks for.
    struct Request {
        WindowId window;
        std::uint64_t value;
    };
    static std::optional<Request> requested(const xcb_client_message_event_t& message);

private:
    friend class WindowChild<FrameSync>;
    explicit FrameSync(QWidget* topLevel);

    void set(std::uint64_t value);

    std::uint32_t m_counter{0};
    std::uint64_t m_value{0};
    bool m_heldBack{false};
    // Asked for while held back: reached when let go.
    std::uint64_t m_owed{0};
};

}  // namespace x11
