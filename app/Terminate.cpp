#include "app/Terminate.h"

#include <QByteArray>

#include "platform/forms/Form.h"
#include "platform/win32/LastError.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/WindowPlacement.h"
#include "platform/win32/WindowsDirectory.h"

namespace Terminate {

// Shared by the forms by design: the start-up form sets it, the dialogs read it.
QString gFolderName;

QString GetWindowsFolder() {
    QByteArray buffer(512, '\0');
    auto n = win32::GetWindowsDirectoryA(buffer.data(), static_cast<win32::UINT>(buffer.size()));
    if (n > 0 && n > static_cast<win32::UINT>(buffer.size())) {
        // The path is longer than the buffer: n is the size it needs.
        buffer = QByteArray(static_cast<qsizetype>(n) + 1, ' ');
        n = win32::GetWindowsDirectoryA(buffer.data(), n + 1);
    }
    return n > 0 ? QString::fromLocal8Bit(buffer.left(static_cast<qsizetype>(n))) : QString();
}

void KeepOnTop(win32::HWND handle) {
    win32::SetWindowPos(handle, win32::HWND_TOPMOST, 0, 0, 0, 0,
                        win32::SWP_NOMOVE | win32::SWP_NOSIZE);
}

bool SetFormOpacity(forms::Form& form, int alpha) {
    win32::SetWindowLongA(form.hWnd(), win32::GWL_EXSTYLE, win32::WS_EX_LAYERED);
    win32::SetLayeredWindowAttributes(
        form.hWnd(), 0, static_cast<win32::BYTE>(qBound(0, alpha, 255)), win32::LWA_ALPHA);
    return win32::GetLastError() == 0;
}

}  // namespace Terminate
