#pragma once

#include <QString>

#include "platform/win32/Types.h"

namespace win32 {

// The folder that stands in for the Windows directory: /etc, on every Linux
// system, readable by everyone, holding files and subfolders alike. Tests stand
// another folder in to see how the screens take other paths, or a relative one,
// which has no Windows path, to see them take a failed lookup.
class WindowsDirectory {
public:
    static constexpr const char* kNative = "/etc";

    static WindowsDirectory& instance();

    const QString& native() const { return m_native; }
    void standIn(const QString& native) { m_native = native; }
    void reset() { m_native = QString::fromLatin1(kNative); }

private:
    QString m_native{QString::fromLatin1(kNative)};
};

// Copies the Windows directory (C:\etc) with its NUL into buffer and returns its
// length without the NUL; when size is too small, writes nothing and returns
// the size needed, NUL included. 0 when the folder has no Windows path.
UINT GetWindowsDirectoryA(char* buffer, UINT size);

}  // namespace win32
