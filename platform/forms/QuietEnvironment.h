#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The environment the toolkit starts in. Out of the box, Qt on a desktop
// registers with the session manager, asks the session bus for the
// accessibility bus (or has libdbus start a bus daemon where there is none),
// and creates a runtime folder under /tmp when XDG_RUNTIME_DIR is unset. The
// program connects to nothing but the display and writes nothing.
namespace forms {

// Sets the program's own environment so that none of the above happens.
void quietEnvironment();

// The first of the folders that can serve as the runtime folder as it is: a
// real folder (not a link) owned by this user and open to no one else (mode
// 0700). Qt creates one in /tmp when given none.
std::optional<QString> privateFolderAmong(const QStringList& candidates);

}  // namespace forms
