#include <QApplication>
#include <cstdio>

#include "app/frmMain.h"
#include "platform/forms/ClassicLook.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/StartUp.h"

// The program's start-up object is its splash form: show it, then run until
// no form is loaded.
int main(int argc, char** argv) {
    if (const QString failure = forms::prepareStartUp(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("onlyagame");
    QApplication::setQuitOnLastWindowClosed(false);
    forms::applyClassicLook();
    // Once the splash is up, the faces of the later screens are loaded.
    QMetaObject::invokeMethod(&application, forms::warmClassicFaces, Qt::QueuedConnection);
    return forms::Runtime::instance().run([] { frmMain->Show(); });
}
