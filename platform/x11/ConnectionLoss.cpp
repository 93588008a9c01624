#include "platform/x11/ConnectionLoss.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/Connection.h"

namespace x11 {

namespace {

// Qt tells of a broken connection in a message just before it calls exit(),
// so a message is where the break is first seen.
void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (xcb_connection_t* c = connection(); c != nullptr && xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "onlyagame: the X display \"%s\" went away; the show ends here\n",
                     qgetenv("DISPLAY").constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

void endCleanlyWhenTheServerGoes() {
    if (available()) {
        qInstallMessageHandler(passOn);
    }
}

}  // namespace x11
