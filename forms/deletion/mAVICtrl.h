#pragma once

#include <QString>
#include <variant>

#include "platform/win32/Types.h"

// Puts a system animation control inside a window of a form, opens a clip in
// it (a numbered resource of a library, or a file), centres it if asked and
// starts it. Every failure ends in False; nothing is ever reported.
namespace mAVICtrl {

// A loosely typed argument: empty, null, a number, a Boolean or text.
struct Null {};
using Variant = std::variant<std::monostate, Null, int, double, bool, QString>;

bool OpenAnimation(win32::HWND hwndParent, const QString& fileName, win32::LONG resourceId,
                   bool centerIt, const Variant& autoPlay, bool transparent);
void InitAnimationClass(win32::DWORD classFlags);
void CenterAnimation(win32::HWND hwndParent);

}  // namespace mAVICtrl
