#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/forms/Runtime.h"
#include "tests/support/VirtualClock.h"

namespace testing_support {

struct MessageBoxCall {
    QString prompt;
    int style;
    QString title;
};

// Every test starts a fresh run on a virtual clock and ends with no window, no
// timer and no loaded form left. Message boxes are recorded, not shown.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    forms::Runtime& runtime() { return forms::Runtime::instance(); }
    // Lets the event loop deliver what is pending, and windows due for deletion go.
    static void settle();
    // Top-level windows that are still on the screen.
    static int visibleWindows();

    clk::VirtualClock clock;
    std::vector<MessageBoxCall> messageBoxes;
};

}  // namespace testing_support
