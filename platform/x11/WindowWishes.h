#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "platform/x11/BackdropOverlay.h"

namespace x11 {

// What the program asked of one top-level window: kept above, off the
// taskbar, translucent. A window may be asked while hidden, and the window
// manager forgets its state whenever the window is withdrawn, so the wishes
// live with the widget and are applied again at every show, before the map.
class WindowWishes : public QObject {
public:
    // The wishes of that window, created with it on first use.
    static WindowWishes& of(QWidget* topLevel);
    static const WindowWishes* find(const QWidget* topLevel);

    void setAbove(bool above);
    bool above() const { return m_above; }
    void setSkipTaskbar();
    bool skipTaskbar() const { return m_skipTaskbar; }
    void setAlpha(int alpha);
    int alpha() const { return m_alpha; }
    bool hasOverlay() const { return !m_overlay.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowWishes(QWidget* topLevel);

    void applyBeforeMap();
    void raiseNow(bool activate);
    void applyAlpha(bool showing);
    void grabBackdrop();
    void uncoverOwnWindows();
    void dropOverlay();

    QWidget* m_window;
    bool m_above{false};
    bool m_skipTaskbar{false};
    int m_alpha{255};
    QPixmap m_backdrop;
    QPoint m_backdropOrigin;
    QPointer<BackdropOverlay> m_overlay;
};

}  // namespace x11
