// x11::FrameSync, and the answers to a manager's sync requests, on a real X
// server without a window manager: a stand-in manager on a connection of its
// own says what it supports, reads the window's counters as a compositor
// would, asks for a frame after a change of size, and tells frames drawn.
#include "platform/x11/FrameSync.h"

#include <gtest/gtest.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/x11/Connection.h"
#include "platform/x11/SyncRequests.h"
#include "tests/e2e/StandInManager.h"

namespace {

using standin::Reply;

// The time a frame is told drawn at: marks the stand-in's message.
constexpr uint32_t kDrawnAt = 12345;

// The compositor's part of the protocol, played by the stand-in manager.
class FrameManager {
public:
    explicit FrameManager(standin::Manager& manager)
        : m_manager(manager), m_c(manager.connection()) {
        std::free(xcb_sync_initialize_reply(
            m_c, xcb_sync_initialize(m_c, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION),
            nullptr));
        // A manager reads the frame counter as it takes a window on.
        manager.beforeMap = [this](xcb_window_t window) {
            const std::vector<uint32_t> counters =
                m_manager.cardinals(window, "_NET_WM_SYNC_REQUEST_COUNTER");
            if (counters.size() == 2) {
                frameCounterAtMap = counterValue(counters[1]);
            }
        };
    }

    void supports(const std::vector<const char*>& names) { m_manager.supports(names); }
    xcb_atom_t atom(const char* name) { return m_manager.atom(name); }
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) {
        return m_manager.cardinals(window, name);
    }

    std::optional<std::uint64_t> counterValue(uint32_t counter) {
        const Reply<xcb_sync_query_counter_reply_t> reply{
            xcb_sync_query_counter_reply(m_c, xcb_sync_query_counter(m_c, counter), nullptr)};
        if (!reply) {
            return std::nullopt;
        }
        return (std::uint64_t{static_cast<uint32_t>(reply->counter_value.hi)} << 32) |
               reply->counter_value.lo;
    }

    // The frame counter's value as the manager reads it now.
    std::optional<std::uint64_t> frameCounter(xcb_window_t window) {
        const std::vector<uint32_t> counters = cardinals(window, "_NET_WM_SYNC_REQUEST_COUNTER");
        return counters.size() == 2 ? counterValue(counters[1]) : std::nullopt;
    }

    // As a compositor tells a client that a frame with its window is drawn.
    void tellDrawn(xcb_window_t window, std::uint64_t value) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_FRAME_DRAWN");
        message.data.data32[0] = static_cast<uint32_t>(value);
        message.data.data32[1] = static_cast<uint32_t>(value >> 32);
        message.data.data32[2] = kDrawnAt;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_c);
    }

    // As a manager asks a client to tell when it has drawn itself after the
    // configure that follows (kwin, at each map).
    void askSync(xcb_window_t window, std::uint64_t value, const QRect& geometry) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("_NET_WM_SYNC_REQUEST");
        message.data.data32[2] = static_cast<uint32_t>(value);
        message.data.data32[3] = static_cast<uint32_t>(value >> 32);
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_configure_notify_event_t configure{};
        configure.response_type = XCB_CONFIGURE_NOTIFY;
        configure.event = window;
        configure.window = window;
        configure.x = static_cast<int16_t>(geometry.x());
        configure.y = static_cast<int16_t>(geometry.y());
        configure.width = static_cast<uint16_t>(geometry.width());
        configure.height = static_cast<uint16_t>(geometry.height());
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&configure));
        xcb_flush(m_c);
    }

    std::optional<std::uint64_t> frameCounterAtMap;

private:
    standin::Manager& m_manager;
    xcb_connection_t* m_c;
};

standin::Manager* standIn = nullptr;
FrameManager* manager = nullptr;

bool spinUntil(const std::function<bool()>& done) {
    return standin::spinUntil(*standIn, done);
}

// The manager's messages as the program's connection receives them.
class MessageWatch : public QAbstractNativeEventFilter {
public:
    MessageWatch() { qApp->installNativeEventFilter(this); }
    ~MessageWatch() override { qApp->removeNativeEventFilter(this); }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            messages.push_back(*reinterpret_cast<const xcb_client_message_event_t*>(event));
            return true;
        }
        return false;
    }
    std::vector<xcb_client_message_event_t> messages;
};

// The manager asks on a connection of its own: what the program sent must
// have been handled before it asks, which an answer on the program's
// connection proves.
void handledByServer() {
    xcb_connection_t* c = x11::connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

std::unique_ptr<QWidget> unshownWindow() {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 200, 150);
    window->winId();
    handledByServer();
    return window;
}

xcb_window_t idOf(const QWidget& window) {
    return static_cast<xcb_window_t>(window.winId());
}

struct OfferRow {
    const char* name;
    std::vector<const char*> supported;
    bool offered;
};

class FrameSyncOffer : public ::testing::TestWithParam<OfferRow> {};

TEST_P(FrameSyncOffer, OnlyWhereTheManagerTellsFramesDrawn) {
    manager->supports(GetParam().supported);
    EXPECT_EQ(x11::FrameSync::offeredByManager(), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, FrameSyncOffer,
    ::testing::Values(OfferRow{"Mutter", {"_NET_WM_SYNC_REQUEST", "_NET_WM_FRAME_DRAWN"}, true},
                      OfferRow{"BasicSyncOnly", {"_NET_WM_SYNC_REQUEST"}, false},
                      OfferRow{"Nothing", {}, false}),
    [](const ::testing::TestParamInfo<OfferRow>& info) { return info.param.name; });

TEST(FrameSync, KeepsQtsCounterFirstAndAddsTheFrameCounter) {
    const auto window = unshownWindow();
    const std::vector<uint32_t> qts =
        manager->cardinals(idOf(*window), "_NET_WM_SYNC_REQUEST_COUNTER");
    ASSERT_EQ(qts.size(), 1u) << "Qt names one counter as it makes the window";

    x11::FrameSync& sync = x11::FrameSync::of(window.get());
    handledByServer();
    ASSERT_TRUE(sync.active());
    const std::vector<uint32_t> both =
        manager->cardinals(idOf(*window), "_NET_WM_SYNC_REQUEST_COUNTER");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], qts[0]) << "Qt still answers the manager's requests on its own";
    EXPECT_NE(both[1], qts[0]);
    EXPECT_EQ(manager->counterValue(both[1]), std::uint64_t{0}) << "even: nothing held back";
}

TEST(FrameSync, AWindowHeldBackAtItsMapIsLetGoWithAFrameToAwait) {
    const auto window = unshownWindow();
    x11::FrameSync& sync = x11::FrameSync::of(window.get());
    sync.holdBack();
    manager->frameCounterAtMap.reset();
    window->show();
    ASSERT_TRUE(spinUntil([] { return manager->frameCounterAtMap.has_value(); }));
    EXPECT_EQ(*manager->frameCounterAtMap % 2, 1u) << "odd at the map: nothing of it drawn";

    const std::uint64_t frame = sync.letGo();
    handledByServer();
    EXPECT_EQ(frame % 2, 0u);
    EXPECT_GT(frame, *manager->frameCounterAtMap);
    EXPECT_EQ(manager->frameCounter(idOf(*window)), frame);

    // Let go again, it asks for a frame of its own.
    const std::uint64_t next = sync.letGo();
    handledByServer();
    EXPECT_EQ(next % 2, 0u);
    EXPECT_GT(next, frame);
    EXPECT_EQ(manager->frameCounter(idOf(*window)), next);
}

struct AnswerRow {
    const char* name;
    bool heldBack;
    std::uint64_t asked;
};

class FrameSyncAnswer : public ::testing::TestWithParam<AnswerRow> {};

// The manager holds a window's frames until the frame counter reaches what
// it asked for after a change of size: never reached, it would wait until it
// gives up.
TEST_P(FrameSyncAnswer, TheCounterReachesWhatTheManagerAskedOnceLetGo) {
    const AnswerRow& row = GetParam();
    const auto window = unshownWindow();
    x11::FrameSync& sync = x11::FrameSync::of(window.get());
    if (row.heldBack) {
        sync.holdBack();
    }
    sync.answer(row.asked);
    handledByServer();
    const auto now = manager->frameCounter(idOf(*window));
    ASSERT_TRUE(now.has_value());
    if (row.heldBack) {
        EXPECT_EQ(*now % 2, 1u) << "still held back";
        const std::uint64_t frame = sync.letGo();
        handledByServer();
        EXPECT_GE(frame, row.asked);
        EXPECT_EQ(frame % 2, 0u);
        EXPECT_EQ(manager->frameCounter(idOf(*window)), frame);
    } else {
        EXPECT_GE(*now, row.asked);
        EXPECT_EQ(*now % 2, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FrameSyncAnswer,
    ::testing::Values(AnswerRow{"WhileShown", false, 240}, AnswerRow{"OddWhileShown", false, 241},
                      AnswerRow{"WhileHeldBack", true, 241},
                      AnswerRow{"BeyondThirtyTwoBits", false, (std::uint64_t{1} << 32) + 6}),
    [](const ::testing::TestParamInfo<AnswerRow>& info) { return info.param.name; });

TEST(FrameSync, ReadsTheFrameTheManagerTellsDrawn) {
    const auto window = unshownWindow();
    const xcb_window_t id = idOf(*window);
    MessageWatch watch;
    const std::uint64_t value = (std::uint64_t{3} << 32) + 8;
    manager->tellDrawn(id, value);
    // Qt's own messages about its windows reach the program too.
    ASSERT_TRUE(spinUntil([&watch] {
        return std::any_of(
            watch.messages.begin(), watch.messages.end(),
            [](const xcb_client_message_event_t& m) { return m.data.data32[2] == kDrawnAt; });
    }));
    std::vector<x11::FrameSync::Drawn> told;
    for (const xcb_client_message_event_t& message : watch.messages) {
        if (const auto drawn = x11::FrameSync::drawn(message)) {
            told.push_back(*drawn);
        }
    }
    ASSERT_EQ(told.size(), 1u) << "of " << watch.messages.size() << " messages";
    EXPECT_EQ(told.front().window, id);
    EXPECT_EQ(told.front().value, value);

    xcb_client_message_event_t timings = watch.messages.back();
    timings.type = manager->atom("_NET_WM_FRAME_TIMINGS");
    EXPECT_FALSE(x11::FrameSync::drawn(timings).has_value()) << "the timings tell no frame drawn";
}

// Qt answers a request with its next repaint, and a window that painted
// before the manager asked has nothing to repaint: unanswered, the manager
// would keep it off the screen until it gives up waiting.
TEST(SyncRequests, AWindowPaintedBeforeTheManagerAsksAnswers) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 200, 150);
    window->show();
    QWidget* w = window.get();
    ASSERT_TRUE(spinUntil([w] { return w->windowHandle()->isExposed(); }));
    // Whatever Qt paints for its map is out.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    handledByServer();
    const std::vector<uint32_t> counters =
        manager->cardinals(idOf(*window), "_NET_WM_SYNC_REQUEST_COUNTER");
    ASSERT_FALSE(counters.empty());
    const uint32_t qts = counters.front();
    const std::uint64_t asked = *manager->counterValue(qts) + 7;

    manager->askSync(idOf(*window), asked, window->geometry());
    EXPECT_TRUE(spinUntil([&] { return manager->counterValue(qts) == asked; }))
        << "Qt's counter stayed at " << manager->counterValue(qts).value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    standin::Manager stand;
    if (!stand.ready()) {
        std::fprintf(stderr, "another window manager runs on this display\n");
        return 1;
    }
    FrameManager frames(stand);
    standIn = &stand;
    manager = &frames;
    QApplication application(argc, argv);
    x11::answerSyncRequests();
    return RUN_ALL_TESTS();
}
