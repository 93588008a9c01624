#include "platform/win32/WindowsDirectory.h"

#include <cstring>

#include "platform/win32/DriveMapping.h"

namespace win32 {

WindowsDirectory& WindowsDirectory::instance() {
    static WindowsDirectory directory;
    return directory;
}

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
    const MappedPath mapped = toWindowsPath(WindowsDirectory::instance().native());
    if (!mapped.ok()) {
        return 0;
    }
    // Local 8-bit, the program's stand-in for the system's ANSI code page.
    const QByteArray path = mapped.path.toLocal8Bit();
    const auto length = static_cast<UINT>(path.size());
    // For a 6-byte path, size 7 copies it and returns 6, while size 6 or a null buffer writes
    // nothing and returns 7.
    if (buffer == nullptr || size < length + 1) {
        return length + 1;
    }
    std::memcpy(buffer, path.constData(), length);
    buffer[length] = '\0';
    return length;
}

}  // namespace win32
