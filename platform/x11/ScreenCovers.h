#pragma once

#include <QColor>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/x11/WindowChild.h"

// A window that covers the screen covers the primary monitor only: a window
// manager gives a full-screen window the monitor it stands on. On a desktop
// of several monitors the others would go on showing the desktop, so one
// plain window of the same colour covers each of them. They come and go with
// the window, and stay above and turn translucent as it does; they never take
// the focus, and refuse to close. While the window is up they follow the
// monitors: one plugged in or made by RandR gets its cover, one taken away
// loses it, one moved or resized takes its cover along.
namespace x11 {

class ScreenCovers : public WindowChild<ScreenCovers> {
public:
    static constexpr const char* kObjectName = "x11ScreenCovers";

    ~ScreenCovers() override;

    void setColour(const QColor& colour);
    // What the window itself is asked: ManagedWindow and Translucency pass it on.
    void followKeptAbove(bool above);
    void followAlpha(int alpha);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowChild<ScreenCovers>;
    explicit ScreenCovers(QWidget* topLevel);

    struct Cover {
        QPointer<QScreen> screen;
        QRect area;
        std::unique_ptr<QWidget> window;
    };

    void watchScreen(QScreen* screen);
    void showCovers();
    void followMonitors();
    void addCover(QScreen* screen);
    void hideCovers();

    QColor m_colour{Qt::black};
    bool m_shown{false};
    std::vector<Cover> m_covers;
};

}  // namespace x11
