#include <QApplication>
#include <QLabel>
#include <QTimer>

// The yardstick for start-up time and memory: Qt showing one label, ended
// by a timer after it has been on the screen a moment.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label{"Please Wait.."};
    label.setWindowTitle("Minimal label");
    label.show();
    QTimer::singleShot(500, &application, &QApplication::quit);
    return QApplication::exec();
}
