#include "platform/win32/Animation.h"

#include <QVariant>
#include <QWidget>
#include <span>
#include <utility>

#include "platform/animate/AnimationWidget.h"
#include "platform/animate/avi/AviReader.h"
#include "platform/clock/TimerClock.h"
#include "platform/win32/ClassRegistry.h"
#include "platform/win32/ClipSource.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ModuleTable.h"
#include "platform/win32/WindowTable.h"

namespace win32 {

namespace {

constexpr const char* kAnimateClass = "SysAnimate32";
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
// The instance an animation window was created with: where ACM_OPENA with
// wParam 0 looks for its resource.
constexpr const char* kInstanceProperty = "win32Instance";
constexpr int kLastFrame = 0xFFFF;

template <typename Result>
Result fail(DWORD code, Result result) {
    SetLastError(code);
    return result;
}

// Child windows live in the client area of a form or a picture box, inside
// any border the outer widget draws.
QWidget* clientOf(QWidget* widget) {
    auto* client = widget->findChild<QWidget*>("client", Qt::FindDirectChildrenOnly);
    return client != nullptr ? client : widget;
}

animate::AnimationWidget* animationOf(HWND window) {
    if (window == 0) {
        return nullptr;
    }
    return dynamic_cast<animate::AnimationWidget*>(WindowTable::instance().widget(window));
}

LRESULT open(animate::AnimationWidget& widget, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) {
        widget.closeClip();
        return TRUE;
    }
    const HMODULE module = wParam != 0 ? static_cast<HMODULE>(wParam)
                                       : widget.property(kInstanceProperty).value<HINSTANCE>();
    const std::optional<QByteArray> bytes = readClipSource(module, lParam);
    widget.closeClip();
    if (!bytes) {
        return FALSE;
    }
    avi::ReadResult read = avi::readAvi(std::as_bytes(std::span{*bytes}));
    auto* clip = std::get_if<avi::Clip>(&read);
    if (clip == nullptr || clip->frameCount == 0) {
        return FALSE;
    }
    widget.open(animate::ClipFrames(std::move(*clip), widget.style().transparent));
    return TRUE;
}

LRESULT play(animate::AnimationWidget& widget, WPARAM wParam, LPARAM lParam) {
    // The repeat count is a 32-bit value; anything below zero plays for ever.
    const auto repeat = static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam));
    const int from = static_cast<int>(lParam & 0xFFFF);
    int to = static_cast<int>((lParam >> 16) & 0xFFFF);
    if (to == kLastFrame) {
        to = widget.frameCount() - 1;
    }
    const int times = repeat < 0 ? animate::AnimationWidget::kForever : repeat;
    return widget.play(times, from, to) ? TRUE : FALSE;
}

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if ((init->dwICC & ICC_ANIMATE_CLASS) != 0) {
        ClassRegistry::instance().add(kAnimateClass);
    }
    return TRUE;
}

void InitCommonControls() {
    ClassRegistry::instance().add(kAnimateClass);
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* /*windowName*/, DWORD style,
                     int x, int y, int width, int height, HWND parent, DWORD /*menu*/,
                     HINSTANCE instance, void* /*param*/) {
    if (className == nullptr ||
        QString::fromLatin1(className).compare(kAnimateClass, Qt::CaseInsensitive) != 0 ||
        !ClassRegistry::instance().contains(kAnimateClass)) {
        return fail(ERROR_CANNOT_FIND_WND_CLASS, HWND{0});
    }
    if ((style & WS_CHILD) == 0) {
        // The control is only ever made as part of another window.
        return fail(ERROR_INVALID_PARAMETER, HWND{0});
    }
    WindowTable& table = WindowTable::instance();
    QWidget* parentWidget = table.widget(parent);
    if (parentWidget == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, HWND{0});
    }
    const animate::AnimationStyle animationStyle{
        (style & ACS_CENTER) != 0, (style & ACS_TRANSPARENT) != 0, (style & ACS_AUTOPLAY) != 0};
    auto* widget =
        new animate::AnimationWidget(clientOf(parentWidget), clk::timerClock(), animationStyle);
    widget->setProperty(kInstanceProperty, QVariant::fromValue(instance));
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    widget->setVisible((style & WS_VISIBLE) != 0);
    const HWND handle = table.handleOf(widget, kAnimateClass);
    table.setExStyle(handle, static_cast<LONG>(exStyle));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    WindowTable& table = WindowTable::instance();
    if (window == 0 || !table.isWindow(window)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    animate::AnimationWidget* widget = animationOf(window);
    if (widget == nullptr) {
        // Forms and their controls belong to the forms runtime, foreign
        // windows to other programs.
        return fail(ERROR_ACCESS_DENIED, FALSE);
    }
    // The handle dies at once, as the system's does; the widget goes when the
    // event loop next runs, in case a caller up the stack still paints it.
    widget->stop();
    widget->hide();
    table.forget(window);
    widget->deleteLater();
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    animate::AnimationWidget* widget = animationOf(window);
    if (widget == nullptr) {
        return 0;
    }
    switch (message) {
        case ACM_OPENA:
            return open(*widget, wParam, lParam);
        case ACM_PLAY:
            return play(*widget, wParam, lParam);
        case ACM_STOP:
            widget->stop();
            return TRUE;
        default:
            return 0;
    }
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    QWidget* widget = WindowTable::instance().widget(window);
    if (widget == nullptr || rect == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    const QPoint topLeft = widget->mapToGlobal(QPoint{0, 0});
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + widget->width(),
                 topLeft.y() + widget->height()};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    QWidget* widget = WindowTable::instance().widget(window);
    if (widget == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    // A child's parent widget is the client area it was put in, so these are
    // client coordinates already; a top-level window moves on the screen.
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    if (repaint != FALSE) {
        widget->update();
    }
    return TRUE;
}

HMODULE LoadLibraryA(const char* name) {
    if (name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, HMODULE{0});
    }
    const HMODULE module = ModuleTable::instance().load(QString::fromLocal8Bit(name));
    return module != 0 ? module : fail(ERROR_MOD_NOT_FOUND, HMODULE{0});
}

BOOL FreeLibrary(HMODULE module) {
    return ModuleTable::instance().free(module) ? TRUE : fail(ERROR_INVALID_HANDLE, FALSE);
}

}  // namespace win32
