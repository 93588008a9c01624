// x11::activate against Qt's own activation, on a real X server without a
// window manager: a stand-in manager on a connection of its own says what it
// supports, maps what it is asked to, and keeps the activation requests that
// reach it. What the program asks must be what Qt asks, with nothing that
// waits for the server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/x11/Activation.h"
#include "platform/x11/Connection.h"
#include "tests/e2e/StandInManager.h"

namespace {

// The activation requests that reach the manager.
std::vector<xcb_client_message_event_t> requests;

standin::Manager* manager = nullptr;

bool spinUntil(const std::function<bool()>& done) {
    return standin::spinUntil(*manager, done);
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
    requests.clear();

    const WId focusBeforeOurs = focusedWindow();
    EXPECT_EQ(requestsSentBy([&window] { x11::activate(window.get()); }), 2)
        << "the user time and the request, and nothing that awaits an answer";
    ASSERT_TRUE(spinUntil([] { return requests.size() == 1; }));
    const WId focusBeforeQts = focusedWindow();
    window->activateWindow();
    ASSERT_TRUE(spinUntil([] { return requests.size() == 2; }));

    const xcb_client_message_event_t& ours = requests[0];
    const xcb_client_message_event_t& qts = requests[1];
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
    requests.clear();

    x11::activate(other.get());
    EXPECT_TRUE(spinUntil([&] { return manager->focus() == other->winId(); }));
    EXPECT_EQ(requestsSentBy([&window] { x11::activate(window.get()); }), 2)
        << "the user time and the focus, and nothing that awaits an answer";
    // The manager's connection may ask before the program's request is in.
    EXPECT_TRUE(spinUntil([&] { return manager->focus() == id; }));
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(manager->cardinals(id, "_NET_WM_USER_TIME").empty())
        << "without a keeper, the window keeps its own user time";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    standin::Manager standIn;
    if (!standIn.ready()) {
        std::fprintf(stderr, "another window manager runs on this display\n");
        return 1;
    }
    standIn.supports({"_NET_ACTIVE_WINDOW", "_NET_WM_USER_TIME", "_NET_WM_USER_TIME_WINDOW"});
    standIn.other = [](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            requests.push_back(reinterpret_cast<const xcb_client_message_event_t&>(event));
        }
    };
    manager = &standIn;
    QApplication application(argc, argv);
    x11::followActivationNeeds();
    return RUN_ALL_TESTS();
}
