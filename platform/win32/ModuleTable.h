#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

#include "platform/win32/Types.h"

namespace win32 {

// The resource libraries the program can load and their reference counts. The
// one library there is stands in for the shell's: it holds the file-deletion
// clip, drawn by our own tools, as AVI resource 164.
class ModuleTable {
public:
    static constexpr HMODULE kShellLibrary = 0x7C9C0000;
    static constexpr int kFileDeleteClip = 164;

    static ModuleTable& instance();

    // The library's handle with one more reference, or 0 for an unknown name.
    HMODULE load(const QString& name);
    // Drops a reference; false for a handle that is not loaded.
    bool free(HMODULE module);
    bool isLoaded(HMODULE module) const;

    // The bytes of a numbered resource of the given type in a loaded module.
    std::optional<QByteArray> resource(HMODULE module, const QString& type, int id) const;

    // For tests: the references a module holds, so that one too many shows;
    // and a fresh run, with nothing loaded.
    int references(HMODULE module) const;
    void reset() { m_references.clear(); }

private:
    std::map<HMODULE, int> m_references;
};

}  // namespace win32
