// x11::activate against Qt's own activation, on a real X server without a
// window manager: a stand-in manager on a connection of its own says what it
// supports, maps what it is asked to, and keeps the activation requests that
// reach it. What the program asks must be what Qt asks, with nothing that
// waits for the server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/x11/Activation.h"
#include "platform/x11/Connection.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class StandInManager {
public:
    StandInManager() : m_c(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const Reply<xcb_generic_error_t> refused{xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &redirect))};
        m_ready = refused == nullptr;
    }
    ~StandInManager() {
        xcb_delete_property(m_c, m_root, atom("_NET_SUPPORTED"));
        xcb_disconnect(m_c);
    }
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

    bool ready() const { return m_ready; }

    xcb_atom_t atom(const char* name) {
        const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : XCB_NONE;
    }

    void supports(const std::vector<const char*>& names) {
        std::vector<xcb_atom_t> atoms;
        for (const char* name : names) {
            atoms.push_back(atom(name));
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_flush(m_c);
    }

    // Maps what is asked, lets windows have the geometry they ask for, and
    // keeps the activation requests.
    void serve() {
        while (auto* raw = xcb_poll_for_event(m_c)) {
            const Reply<xcb_generic_event_t> event{raw};
            switch (event->response_type & 0x7f) {
                case XCB_MAP_REQUEST:
                    xcb_map_window(m_c, reinterpret_cast<xcb_map_request_event_t*>(raw)->window);
                    break;
                case XCB_CONFIGURE_REQUEST: {
                    const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(raw);
                    const uint32_t values[] = {static_cast<uint32_t>(r->x),
                                               static_cast<uint32_t>(r->y), r->width, r->height};
                    xcb_configure_window(m_c, r->window,
                                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                         values);
                    break;
                }
                case XCB_CLIENT_MESSAGE:
                    requests.push_back(*reinterpret_cast<xcb_client_message_event_t*>(raw));
                    break;
                default:
                    break;
            }
        }
        xcb_flush(m_c);
    }

    xcb_window_t focus() {
        const Reply<xcb_get_input_focus_reply_t> reply{
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)};
        return reply ? reply->focus : XCB_NONE;
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) {
        const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
            nullptr)};
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            values.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
        }
        return values;
    }

    std::vector<xcb_client_message_event_t> requests;

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root{0};
    bool m_ready{false};
};

StandInManager* manager = nullptr;

// Until it holds, or a generous while on a loaded machine.
bool spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        manager->serve();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The number of requests the call sends on the program's connection.
int requestsSentBy(const std::function<void()>& call) {
    xcb_connection_t* c = x11::connection();
    const unsigned before = xcb_no_operation(c).sequence;
    call();
    const unsigned after = xcb_no_operation(c).sequence;
    xcb_flush(c);
    return static_cast<int>(after - before) - 1;
}

// The manager sees the root's properties change in order: once a marker set
// after _NET_SUPPORTED has reached the program, Qt and the program have read
// the new list too.
class RootMarkerWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == marker) {
            seen = true;
        }
        return false;
    }
    xcb_atom_t marker{XCB_NONE};
    bool seen{false};
};

void managerNowSupports(const std::vector<const char*>& names) {
    manager->supports(names);
    RootMarkerWatch watch;
    watch.marker = x11::atom("ONLYAGAME_TEST_MARKER");
    qApp->installNativeEventFilter(&watch);
    const uint32_t one = 1;
    xcb_change_property(x11::connection(), XCB_PROP_MODE_REPLACE, x11::rootWindow(), watch.marker,
                        XCB_ATOM_CARDINAL, 32, 1, &one);
    xcb_flush(x11::connection());
    spinUntil([&watch] { return watch.seen; });
    qApp->removeNativeEventFilter(&watch);
}

WId focusedWindow() {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr ? focus->winId() : 0;
}

std::unique_ptr<QWidget> shownWindow() {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 200, 150);
    window->show();
    QWidget* w = window.get();
    EXPECT_TRUE(spinUntil([w] { return w->windowHandle()->isExposed(); }));
    return window;
}

TEST(Activation, AsksTheManagerAsQtDoesWithoutWaiting) {
    managerNowSupports({"_NET_ACTIVE_WINDOW", "_NET_WM_USER_TIME", "_NET_WM_USER_TIME_WINDOW"});
    const auto window = shownWindow();
    const auto id = static_cast<xcb_window_t>(window->winId());
    manager->requests.clear();

    const WId focusBeforeOurs = focusedWindow();
    EXPECT_EQ(requestsSentBy([&window] { x11::activate(window.get()); }), 2)
        << "the user time and the request, and nothing that awaits an answer";
    ASSERT_TRUE(spinUntil([] { return manager->requests.size() == 1; }));
    const WId focusBeforeQts = focusedWindow();
    window->activateWindow();
    ASSERT_TRUE(spinUntil([] { return manager->requests.size() == 2; }));

    const xcb_client_message_event_t& ours = manager->requests[0];
    const xcb_client_message_event_t& qts = manager->requests[1];
    EXPECT_EQ(ours.type, manager->atom("_NET_ACTIVE_WINDOW"));
    EXPECT_EQ(ours.window, id);
    EXPECT_EQ(ours.format, 32);
    EXPECT_EQ(ours.data.data32[0], 1u) << "an application's request";
    EXPECT_NE(ours.data.data32[1], 0u) << "a real time";
    // The window the program has the focus in, as each saw it when it asked.
    EXPECT_EQ(ours.data.data32[2], focusBeforeOurs);
    EXPECT_EQ(qts.data.data32[2], focusBeforeQts);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(ours.data.data32[i], qts.data.data32[i]) << "field " << i;
    }
    EXPECT_EQ(ours.type, qts.type);
    EXPECT_EQ(ours.window, qts.window);

    // Qt keeps the user time on a window of its own where the manager reads one.
    const std::vector<uint32_t> keeper = manager->cardinals(id, "_NET_WM_USER_TIME_WINDOW");
    ASSERT_EQ(keeper.size(), 1u);
    EXPECT_EQ(manager->cardinals(keeper.front(), "_NET_WM_USER_TIME"),
              std::vector<uint32_t>{ours.data.data32[1]});
}

TEST(Activation, SetsTheFocusWhereTheManagerTakesNoRequests) {
    managerNowSupports({"_NET_WM_USER_TIME"});
    const auto other = shownWindow();
    const auto window = shownWindow();
    const auto id = static_cast<xcb_window_t>(window->winId());
    manager->requests.clear();

    x11::activate(other.get());
    EXPECT_TRUE(spinUntil([&] { return manager->focus() == other->winId(); }));
    EXPECT_EQ(requestsSentBy([&window] { x11::activate(window.get()); }), 2)
        << "the user time and the focus, and nothing that awaits an answer";
    // The manager's connection may ask before the program's request is in.
    EXPECT_TRUE(spinUntil([&] { return manager->focus() == id; }));
    EXPECT_TRUE(manager->requests.empty());
    EXPECT_FALSE(manager->cardinals(id, "_NET_WM_USER_TIME").empty())
        << "without a keeper, the window keeps its own user time";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    StandInManager standIn;
    if (!standIn.ready()) {
        std::fprintf(stderr, "another window manager runs on this display\n");
        return 1;
    }
    standIn.supports({"_NET_ACTIVE_WINDOW", "_NET_WM_USER_TIME", "_NET_WM_USER_TIME_WINDOW"});
    manager = &standIn;
    QApplication application(argc, argv);
    x11::followActivationNeeds();
    return RUN_ALL_TESTS();
}
