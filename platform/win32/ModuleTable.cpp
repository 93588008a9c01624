#include "platform/win32/ModuleTable.h"

#include <QFile>

namespace win32 {

namespace {

// The system looks a bare module name up with ".dll" added when it has no
// extension; a name with a folder is a file we do not have.
bool namesShellLibrary(const QString& name) {
    const QString lower = name.trimmed().toLower();
    return lower == "shell32.dll" || lower == "shell32";
}

}  // namespace

ModuleTable& ModuleTable::instance() {
    static ModuleTable table;
    return table;
}

HMODULE ModuleTable::load(const QString& name) {
    if (!namesShellLibrary(name)) {
        return 0;
    }
    ++m_references[kShellLibrary];
    return kShellLibrary;
}

bool ModuleTable::free(HMODULE module) {
    const auto it = m_references.find(module);
    if (it == m_references.end()) {
        return false;
    }
    if (--it->second == 0) {
        m_references.erase(it);
    }
    return true;
}

bool ModuleTable::isLoaded(HMODULE module) const {
    return m_references.contains(module);
}

int ModuleTable::references(HMODULE module) const {
    const auto it = m_references.find(module);
    return it == m_references.end() ? 0 : it->second;
}

std::optional<QByteArray> ModuleTable::resource(HMODULE module, const QString& type, int id) const {
    if (module != kShellLibrary || !isLoaded(module) ||
        type.compare("AVI", Qt::CaseInsensitive) != 0 || id != kFileDeleteClip) {
        return std::nullopt;
    }
    QFile clip(":/clips/filedelete.avi");
    if (!clip.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return clip.readAll();
}

}  // namespace win32
