/*
 * Makes Qt load its xcb platform plugin by overwriting QT_QPA_PLATFORM in the process environment.
 */
#include "platform/x11/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace x11 {

void useX11Platform() {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

}  // namespace x11
