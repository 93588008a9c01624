#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

// Widgets need an application; the offscreen platform needs no display, so the
// tests run the same on a desktop, under CI and while being listed.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
