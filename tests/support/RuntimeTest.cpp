#include "tests/support/RuntimeTest.h"

#include <QApplication>
#include <QWidget>

namespace testing_support {

void RuntimeTest::SetUp() {
    runtime().reset();
    runtime().setClock(&clock);
    runtime().setMessageBoxHook([this](const QString& prompt, int style, const QString& title) {
        messageBoxes.push_back({prompt, style, title});
        return 1;
    });
}

void RuntimeTest::TearDown() {
    // Looked at before the reset, which stops every timer and closes every
    // window itself: once no form is loaded, nothing of one may run on.
    settle();
    if (runtime().loadedCount() == 0) {
        EXPECT_EQ(clock.activeCount(), 0u) << "a timer outlived its form";
        EXPECT_EQ(visibleWindows(), 0) << "a window outlived its form";
    }
    runtime().reset();
    settle();
    EXPECT_EQ(clock.activeCount(), 0u) << "a timer outlived the reset";
    EXPECT_EQ(visibleWindows(), 0) << "a window outlived the reset";
    runtime().setClock(nullptr);
}

void RuntimeTest::settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int RuntimeTest::visibleWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += widget->isVisible() ? 1 : 0;
    }
    return count;
}

}  // namespace testing_support
