#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "platform/x11/BackdropOverlay.h"
#include "platform/x11/ScreenPicture.h"
#include "platform/x11/WindowChild.h"

// How one of the program's top-level windows is drawn over what lies behind
// it: with opacity alpha / 255 (0 to 255, 255 opaque). Where a compositor
// runs, it blends the window by its opacity property, or by the window's own
// alpha channel where the property goes unheeded (XWayland); elsewhere the window
// paints a dimmed picture of the screen taken when it appeared (or now, if it
// is already shown), which gives the same pixels, frozen at that moment. A
// compositor that goes or comes while the window is up is followed
// (TranslucencyFollow.cpp).
namespace x11 {

class Translucency : public WindowChild<Translucency> {
public:
    static constexpr const char* kObjectName = "x11Translucency";

    // 255 for a window never made translucent.
    static int alphaOf(const QWidget* topLevel);

    void setAlpha(int alpha);
    int alpha() const { return m_alpha; }
    // Kept off the screen, whatever the alpha, until revealed: by the
    // compositor, or without one by an empty shape; on XWayland nothing
    // changes. A window shown together with others is revealed with them, so
    // they appear in one frame (or, without a compositor, as they repaint, in
    // the order revealed): reveal leaves its request in the buffer for the
    // caller to send with theirs.
    void conceal();
    void reveal();
    // The window is about to cover `area` (Qt's global pixels) instead, its
    // monitor having moved or grown: without a compositor, what lies there
    // now joins the picture it dims, beside what it covered already.
    void aboutToCover(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowChild<Translucency>;
    explicit Translucency(QWidget* topLevel);

    void apply(bool showing);
    void writeOpacity(qreal level);
    // The window's whole rectangle, or nothing of it, to be drawn.
    void setShape(bool whole);
    void applyToPixels(qreal level);
    void requestBackdrop();
    QPixmap backdrop();
    void uncoverOwnWindows();
    void dropOverlay();
    // Following a compositor that goes or comes while the window is up.
    void followCompositor();
    void requestPresented();
    void showPresented();
    void backToCompositor();

    int m_alpha{255};
    bool m_concealed{false};
    bool m_concealedByShape{false};
    // What lay under the window when it appeared: asked of the server then,
    // made into the backdrop when first painted.
    std::optional<ScreenPicture> m_pendingBackdrop;
    QList<QRect> m_ownWindowsThen;
    QRect m_backdropArea;
    QPixmap m_backdrop;
    QPoint m_backdropOrigin;
    // The picture the window dimmed before it grew, kept where it reaches.
    QImage m_earlierBackdrop;
    QPoint m_earlierOrigin;
    QPointer<BackdropOverlay> m_overlay;
    // The screen as the compositor showed it, dimmed, a while after the
    // window appeared: what the window shows should the compositor go.
    std::optional<ScreenPicture> m_presented;
    QPixmap m_presentedPixmap;
    QPoint m_presentedOrigin;
    bool m_showsPresented{false};
    QTimer m_backToCompositor;
};

}  // namespace x11
