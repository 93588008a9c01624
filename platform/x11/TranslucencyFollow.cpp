#include <xcb/xcb.h>

#include <QScreen>
#include <QTimer>

#include "platform/x11/BackdropPicture.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/FirstFrames.h"
#include "platform/x11/Translucency.h"

// A compositor that goes while a window is translucent leaves the server to
// draw that window itself, opaque over everything beneath it, which can no
// longer be read: the screen would stay solid black behind the dialog. So a
// while after such a window is on the screen under a compositor, the program
// asks for a picture of the screen as the compositor shows it, dimmed, and
// reads it only if the compositor goes; the window then shows it. A
// compositor that comes back gets the window's opacity again, once it draws.
namespace x11 {

namespace {

// After the window's first frame: the hand-over that brought it is over, and
// the picture, some megabytes, stays out of its way.
constexpr int kPresentedAfterMs = 300;
// picom owns the selection before it draws: given the window back at once it
// showed it solid black for a fifth of a second. Meanwhile it shows the
// picture as it is.
constexpr int kCompositorStartMs = 1000;

}  // namespace

void Translucency::requestPresented() {
    if (!compositorRunning() || opacityNeedsAlphaChannel()) {
        return;
    }
    whenFirstFramesShown(this, [this] {
        QTimer::singleShot(kPresentedAfterMs, this, [this] {
            if (m_window->isVisible() && m_alpha < 255 && compositorRunning() &&
                !m_showsPresented) {
                m_presentedPixmap = QPixmap();
                m_presented = ScreenPicture::request();
            }
        });
    });
}

void Translucency::followCompositor() {
    m_backToCompositor.stop();
    if (m_alpha == 255 || !m_window->isVisible() || opacityNeedsAlphaChannel()) {
        return;
    }
    if (!compositorRunning()) {
        showPresented();
        return;
    }
    if (!m_showsPresented) {
        return;
    }
    m_backToCompositor.start(kCompositorStartMs);
}

void Translucency::showPresented() {
    if (m_presented) {
        const QScreen* screen = m_window->screen();
        const QImage& whole = m_presented->image();
        if (!whole.isNull() && screen != nullptr) {
            const QRect area = screen->geometry();
            m_presentedOrigin = area.topLeft();
            m_presentedPixmap =
                QPixmap::fromImage(backdropOf(whole, screen->devicePixelRatio(), area));
        }
        m_presented.reset();
    }
    if (m_presentedPixmap.isNull()) {
        return;
    }
    m_showsPresented = true;
    // The picture is dimmed already: shown whole, and as it is by a
    // compositor that comes.
    m_window->setWindowOpacity(1.0);
    writeOpacity(1.0);
    if (m_overlay.isNull()) {
        m_overlay = new BackdropOverlay(m_window);
    }
    m_overlay->setBackdrop([picture = m_presentedPixmap] { return picture; }, m_presentedOrigin,
                           1.0);
    // At once: until then the screen shows the window solid black.
    m_window->repaint();
    flush();
}

void Translucency::backToCompositor() {
    xcb_connection_t* c = connection();
    if (!m_showsPresented || !compositorRunning() || !m_window->isVisible() || c == nullptr) {
        return;
    }
    m_showsPresented = false;
    // The black window and its opacity reach the compositor together: either
    // alone would show a black or an undimmed frame.
    xcb_grab_server(c);
    dropOverlay();
    m_window->repaint();
    m_window->setWindowOpacity(m_alpha / 255.0);
    writeOpacity(m_alpha / 255.0);
    xcb_ungrab_server(c);
    flush();
}

}  // namespace x11
