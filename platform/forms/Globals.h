#pragma once

#include <QString>

#include "platform/win32/Types.h"

// The runtime's global objects that form code names: Screen, App, MsgBox.
namespace forms {

struct ScreenObject {
    // The primary screen's size in twips.
    float Width() const;
    float Height() const;
};
inline constexpr ScreenObject Screen{};

struct AppObject {
    // The program's module handle, as the system's resource calls take it.
    win32::HINSTANCE hInstance() const;
};
inline constexpr AppObject App{};

// The system message box: modal, with the prompt, title and style's buttons
// and icon (48: OK with the exclamation icon). Answers the button pressed.
int MsgBox(const QString& prompt, int style, const QString& title);

}  // namespace forms
