#pragma once

#include <QPixmap>

// The small open and closed folder pictures of the classic folder list.
namespace forms::folderIcons {

QPixmap open();
QPixmap closed();

}  // namespace forms::folderIcons
