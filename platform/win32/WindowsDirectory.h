#pragma once

#include "platform/win32/Types.h"

namespace win32 {

// The folder that stands in for the Windows directory: /etc, on every Linux
// system, readable by everyone, holding files and subfolders alike.
constexpr const char* kWindowsDirectoryNative = "/etc";

// Copies the Windows directory (C:\etc) with its NUL into buffer and returns its
// length without the NUL; when size is too small, writes nothing and returns
// the size needed, NUL included.
UINT GetWindowsDirectoryA(char* buffer, UINT size);

}  // namespace win32
