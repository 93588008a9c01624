#include "platform/win32/DriveMapping.h"

#include <QDir>
#include <QFileInfo>

namespace win32 {

namespace {

MappedPath refused(PathRefusal why) {
    return MappedPath{QString(), why};
}

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// The names of an absolute path, with "." and ".." worked out; ".." at the
// root stays at the root, as on both systems.
QStringList normalised(const QString& path) {
    QStringList names;
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u"..") {
            if (!names.isEmpty()) {
                names.removeLast();
            }
        } else if (name != u".") {
            names.append(name);
        }
    }
    return names;
}

// Windows names are case-blind, Linux names are not: C:\ETC must still find
// /etc. A component that exists as written is kept; else the one entry that
// matches it ignoring case; else it stays as written (the caller's open then
// fails as it would on Windows).
QString resolveCaseBlind(const QStringList& components) {
    QString resolved = QStringLiteral("/");
    for (const QString& name : components) {
        QString chosen = name;
        if (!QFileInfo::exists(QDir(resolved).filePath(name))) {
            const QStringList entries = QDir(resolved).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
            }
        }
        resolved = QDir(resolved).filePath(chosen);
    }
    return resolved;
}

}  // namespace

MappedPath toNativePath(const QString& windowsPath) {
    if (windowsPath.size() >= 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) {
        return refused(PathRefusal::OtherDrive);  // \\server\share
    }
    if (windowsPath.size() < 2 || windowsPath[1] != u':' || !windowsPath[0].isLetter()) {
        return refused(PathRefusal::NotAbsolute);
    }
    if (windowsPath[0].toUpper() != u'C') {
        return refused(PathRefusal::OtherDrive);
    }
    if (windowsPath.size() < 3 || !isSeparator(windowsPath[2])) {
        return refused(PathRefusal::NotAbsolute);  // C:etc is relative to C:'s current folder
    }
    QString rest = windowsPath.mid(3);
    rest.replace(u'\\', u'/');
    return MappedPath{resolveCaseBlind(normalised(rest)), std::nullopt};
}

MappedPath toWindowsPath(const QString& nativePath) {
    if (!nativePath.startsWith(u'/')) {
        return refused(PathRefusal::NotMapped);
    }
    return MappedPath{QStringLiteral("C:\\") + normalised(nativePath).join(u'\\'), std::nullopt};
}

}  // namespace win32
