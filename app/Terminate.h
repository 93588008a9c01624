#pragma once

#include <QString>

#include "platform/win32/Types.h"

namespace forms {
class Form;
}

// The standard module that the forms share: the Windows folder's path and
// the window services they call from their load and timer handlers.
namespace Terminate {

// The Windows folder's name, set by the start-up form; empty until then.
extern QString gFolderName;

// The Windows directory's path without its terminator, or "" when the system
// cannot tell it.
QString GetWindowsFolder();

// Makes the window topmost, in front of the windows made topmost before it,
// without moving, sizing or showing it.
void KeepOnTop(win32::HWND handle);

// Makes the form's window layered and draws it with opacity alpha / 255 (0 to
// 255). True when the system reported no error.
bool SetFormOpacity(forms::Form& form, int alpha);

// Ends the fake deletion and brings up the shutdown dialog over the black
// screen. Safe to run again: the second run only re-activates the dialog.
void ShowShutDownScene();

}  // namespace Terminate
