#pragma once

#include <QString>
#include <optional>

// Paths inside the program are Windows paths on drive C:, which stands for the
// root of the Linux file system: C:\etc is /etc, C:\ is /.
namespace win32 {

enum class PathRefusal {
    NotAbsolute,  // no drive, or a drive without a root backslash (C:etc)
    OtherDrive,   // a drive other than C:, or a UNC path
    NotMapped,    // a native path that is not absolute
};

struct MappedPath {
    QString path;
    std::optional<PathRefusal> refusal;

    bool ok() const { return !refusal.has_value(); }
};

// C:\etc\fonts -> /etc/fonts; the drive letter in either case, \ or / as
// separators, repeated separators and a trailing one dropped.
MappedPath toNativePath(const QString& windowsPath);
// /etc/fonts -> C:\etc\fonts.
MappedPath toWindowsPath(const QString& nativePath);

}  // namespace win32
