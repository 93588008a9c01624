#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pictures::test {

// The raw bytes of one compiled-in resource, and its picture as the runtime
// loads it (icons through the runtime's own reader, masks applied).
QByteArray resourceBytes(const QString& name);
QImage resourceImage(const QString& name);

// What the header of a single-image icon says about its one bitmap.
struct IcoFacts {
    int images{0};
    int width{0};
    int height{0};
    int bitsPerPixel{0};
    int paletteEntries{0};
};
IcoFacts readIcoFacts(const QByteArray& bytes);

// What the header and extensions of a GIF say.
struct GifFacts {
    QByteArray signature;
    int width{0};
    int height{0};
    int globalTableSize{0};
    int transparentIndex{-1};
    int frames{0};
};
GifFacts readGifFacts(const QByteArray& bytes);

// Distinct opaque colours, and whether any pixel is see-through.
int opaqueColourCount(const QImage& image);
bool hasTransparency(const QImage& image);

}  // namespace pictures::test
