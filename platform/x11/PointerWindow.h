#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace x11 {

// The X windows that contain a point of the screen, from the root's child down
// to the deepest one; empty without X.
std::vector<std::uint32_t> windowsAt(QPoint global);

// The class part (second string) of a window's WM_CLASS, or nothing.
std::optional<QString> wmClassOf(std::uint32_t window);

// The deepest window at that point that names a WM_CLASS (under a window
// manager that is the client window, not its frame), or 0 where none does;
// its class goes to *wmClass when asked.
std::uint32_t deepestClientWindowAt(QPoint global, QString* wmClass = nullptr);

}  // namespace x11
