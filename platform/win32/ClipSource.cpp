/*
 * Fetches a clip's bytes for ACM_OPENA: a small lParam names an AVI resource in the module table,
 * and any other is read as a pointer to a Windows path that is mapped to a Linux path and read
 * whole.
 */
#include "platform/win32/ClipSource.h"

#include <QFile>
#include <QString>

#include "platform/win32/DriveMapping.h"
#include "platform/win32/ModuleTable.h"

namespace win32 {

namespace {

bool isResourceId(LPARAM lParam) {
    // Only bits above the lowest 16 are checked; for example, 164 has none and is taken as a
    // resource id.
    return (static_cast<std::uintptr_t>(lParam) >> 16) == 0;
}

std::optional<QByteArray> readFile(const char* windowsPath) {
    const MappedPath mapped = toNativePath(QString::fromLocal8Bit(windowsPath));
    // A refused path (another drive, a UNC path or a relative one) gives nothing without touching
    // the file system.
    if (!mapped.ok()) {
        return std::nullopt;
    }
    QFile file(mapped.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

std::optional<QByteArray> readClipSource(HMODULE module, LPARAM lParam) {
    if (isResourceId(lParam)) {
        return ModuleTable::instance().resource(module, "AVI", static_cast<int>(lParam));
    }
    return readFile(reinterpret_cast<const char*>(lParam));
}

}  // namespace win32
