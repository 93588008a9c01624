/*
 * Checks x11::preferX11Platform against session environments. In the cases given, QT_QPA_PLATFORM
 * becomes xcb only when WAYLAND_DISPLAY is non-empty, DISPLAY is set and no platform was chosen;
 * in every other case the variable stays as it was. Each test saves three variables before it
 * writes them and restores them afterwards.
 */
#include "platform/x11/PlatformChoice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

namespace {

struct EnvCase {
    const char* name;
    const char* wayland;  // nullptr: unset
    const char* display;
    const char* platform;
    const char* expected;
};

// An unset variable gives nullopt, which keeps it apart from a set but empty value, as the
// EmptyWayland case needs.
std::optional<QByteArray> read(const char* var) {
    return qEnvironmentVariableIsSet(var) ? std::optional(qgetenv(var)) : std::nullopt;
}

// A nullptr value unsets the variable rather than setting it to empty.
void write(const char* var, const char* value) {
    if (value != nullptr) {
        qputenv(var, QByteArray(value));
    } else {
        qunsetenv(var);
    }
}

class PreferX11 : public ::testing::TestWithParam<EnvCase> {
protected:
    // The test process runs on its own platform already; its variables come back.
    void TearDown() override {
        for (const auto& [var, value] : m_saved) {
            write(var, value ? value->constData() : nullptr);
        }
    }

    // Filled at construction, before the test body writes anything. TearDown restores each
    // variable, unsetting those that were unset.
    std::pair<const char*, std::optional<QByteArray>> m_saved[3]{
        {"WAYLAND_DISPLAY", read("WAYLAND_DISPLAY")},
        {"DISPLAY", read("DISPLAY")},
        {"QT_QPA_PLATFORM", read("QT_QPA_PLATFORM")}};
};

// The expected nullptr means the variable must be unset afterwards, not merely empty.
TEST_P(PreferX11, ChoosesXcbOnlyUnderWaylandWithXWayland) {
    const EnvCase& c = GetParam();
    write("WAYLAND_DISPLAY", c.wayland);
    write("DISPLAY", c.display);
    write("QT_QPA_PLATFORM", c.platform);
    x11::preferX11Platform();
    EXPECT_EQ(read("QT_QPA_PLATFORM"),
              c.expected ? std::optional(QByteArray(c.expected)) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PreferX11,
    ::testing::Values(EnvCase{"WaylandWithX", "wayland-0", ":0", nullptr, "xcb"},
                      EnvCase{"WaylandOnly", "wayland-0", nullptr, nullptr, nullptr},
                      EnvCase{"X11Only", nullptr, ":0", nullptr, nullptr},
                      EnvCase{"ExplicitChoiceKept", "wayland-0", ":0", "wayland", "wayland"},
                      EnvCase{"EmptyWayland", "", ":0", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
