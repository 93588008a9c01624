#pragma once

#include <QImage>

#include "tools/pictures/IndexedImage.h"

namespace pictures {

// Each picture of the program, drawn from scratch. Palette pictures keep the
// colour count of the format they go into; true-colour ones are reduced later.
IndexedImage drawSmiley();
QImage drawSmileyLarge(int size);
QImage drawSmileySmall();  // 16 x 16
IndexedImage drawPointer();
IndexedImage drawBlueSquare();
IndexedImage drawDeleteAsk();
QImage drawShutdownIcon();
IndexedImage drawShutdownPicture();
QImage drawVirus();
QImage drawEmblem();

}  // namespace pictures
