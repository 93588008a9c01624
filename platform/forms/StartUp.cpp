#include "platform/forms/StartUp.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/ClassicLook.h"
#include "platform/forms/IconLoader.h"
#include "platform/forms/QuietEnvironment.h"
#include "platform/forms/Runtime.h"
#include "platform/sandbox/KernelLock.h"
#include "platform/x11/Activation.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/ConnectionLoss.h"
#include "platform/x11/DesktopSnapshot.h"
#include "platform/x11/FirstFrames.h"
#include "platform/x11/PlatformChoice.h"
#include "platform/x11/ShowClaim.h"
#include "platform/x11/SyncRequests.h"

namespace forms {

namespace {

// The faces and pictures of the later screens are loaded once the first screen
// is on the screen: loaded as soon as it is shown, they held up its first paint
// by the 10 to 15 ms they take.
void warmOnceTheFirstScreenIsUp() {
    const auto warm = [] {
        warmClassicFaces();
        warmResourcePictures();
    };
    if (x11::firstFramesPending()) {
        x11::whenFirstFramesShown(qApp, warm);
    } else {
        warm();
    }
}

}  // namespace

QString prepareStartUp() {
    quietEnvironment();
    // The plain poll() event loop wakes for a timer at half the cost of the
    // GLib one, and the program polls labels on short timers for seconds.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    // Qt's shared-memory images make every repaint of an area it has just
    // sent wait for the X server first, a round trip: 25 a second while the
    // clip and the bars play, ten while the prompt blinks. The screens repaint
    // small areas, which cost less sent over the connection itself.
    qputenv("QT_XCB_NO_MITSHM", "1");
    x11::useX11Platform();

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        return "onlyagame: no X display: DISPLAY is not set";
    }
    // Qt aborts with a core dump when the display cannot be opened; ask first.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable) {
        return QString("onlyagame: cannot open the X display \"%1\"")
            .arg(QString::fromLocal8Bit(display));
    }
    return {};
}

int runProgram(int argc, char** argv, const std::function<void()>& startUp) {
    if (const QString failure = prepareStartUp(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    // The show only reads and draws: from here on the kernel refuses the
    // process any change to a file and starting a program, whatever a library
    // tries. No thread runs yet, so every later one inherits the lock.
    sandbox::lockFilesAndPrograms();
    // A picture box has a window of its own, for the animation it may play;
    // its sibling controls need none, and each one more is a native window to
    // create and map while a form loads.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication application(argc, argv);
    // A show already plays on this display: this start ends quietly, before
    // any window of its own appears.
    if (!x11::claimShow()) {
        return 0;
    }
    x11::endCleanlyWhenTheServerGoes();
    x11::widenSendBuffer();
    // The display is connected, the one connection the show makes: from here
    // on no new one, on Qt's threads as well.
    sandbox::lockConnectionsAndCalls();
    QApplication::setApplicationName("onlyagame");
    // Forms end the program, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    applyClassicLook();
    // Known from the start, so that no later hand-over has to ask.
    x11::atomsAhead({"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN",
                     "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_WIN_LAYER",
                     "_NET_WM_WINDOW_OPACITY", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
                     "UTF8_STRING"});
    x11::followCompositor();
    x11::followActivationNeeds();
    x11::answerSyncRequests();
    x11::requestDesktopSnapshot();
    QMetaObject::invokeMethod(&application, warmOnceTheFirstScreenIsUp, Qt::QueuedConnection);
    Runtime::instance().prepareFormsAhead();
    return Runtime::instance().run(startUp);
}

}  // namespace forms
