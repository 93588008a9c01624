#include "platform/x11/DesktopSnapshot.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QObject>
#include <cstdlib>
#include <optional>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/ScreenPicture.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11DesktopSnapshot";

class Snapshot : public QObject {
public:
    Snapshot(QCoreApplication* application, ScreenPicture picture)
        : QObject(application), m_picture{std::move(picture)} {
        setObjectName(QLatin1String(kObjectName));
    }

    QImage image() { return m_picture.image(); }

private:
    ScreenPicture m_picture;
};

}  // namespace

void requestDesktopSnapshot() {
    if (!available() || compositorRunning() || applicationChild<Snapshot>(kObjectName) != nullptr) {
        return;
    }
    // Sent now, read when first needed: the server answers it before it maps
    // any window of ours, and the program does not wait for the answer.
    if (auto picture = ScreenPicture::request()) {
        new Snapshot(QCoreApplication::instance(), std::move(*picture));
    }
}

QImage desktopSnapshot() {
    Snapshot* snapshot = applicationChild<Snapshot>(kObjectName);
    return snapshot != nullptr ? snapshot->image() : QImage{};
}

}  // namespace x11
