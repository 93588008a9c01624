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
    runtime().reset();
    settle();
    EXPECT_EQ(clock.activeCount(), 0u) << "a timer outlived its form";
    EXPECT_EQ(visibleWindows(), 0) << "a window outlived its form";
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
