#pragma once

#include <QByteArray>
#include <optional>

#include "platform/win32/Types.h"

namespace win32 {

// Where ACM_OPENA finds its clip: lParam is either a resource id (high word
// zero) of type "AVI" in module, or the address of a NUL-terminated Windows
// path in the ANSI code page. nullopt when there is no such resource or file.
std::optional<QByteArray> readClipSource(HMODULE module, LPARAM lParam);

}  // namespace win32
