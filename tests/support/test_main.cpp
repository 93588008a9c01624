#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

#include "platform/forms/ClassicLook.h"

// In-process tests run on Qt's offscreen platform: forms, focus and keys work
// there without a display; window-system behaviour is the end-to-end ring's.
namespace {

// The offscreen platform cannot raise windows; saying so on every show is noise.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("does not support raise()")) {
        return;
    }
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    forms::applyClassicLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
