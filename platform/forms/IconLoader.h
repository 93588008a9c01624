#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace forms {

// The picture of a form icon, an Image control or a custom pointer. Icon files
// are read here with their AND masks, which Qt's own reader drops for 24-bit
// images (their see-through corners would come out black); any other format
// goes through Qt. Null when the file is missing or unreadable.
QPixmap loadPicture(const QString& path);
QImage readPicture(const QString& path);
// Decodes the program's own pictures, so that no later screen waits for them
// (nor for the image format plugins they need).
void warmResourcePictures();

// One image of an icon (or cursor) file as ARGB32: the 16 × 16 one, the
// deepest if there are several, else the first. Bitmaps of 1, 4, 8, 24 and 32
// bits and PNG images are read; a set mask bit makes its pixel see-through.
// Null for anything else or damaged data.
QImage readIco(const QByteArray& bytes);

// Whether the bytes start like an icon or cursor file.
bool looksLikeIco(const QByteArray& bytes);

}  // namespace forms
