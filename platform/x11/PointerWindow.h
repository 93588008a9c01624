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

}  // namespace x11
