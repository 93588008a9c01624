#include "tools/pictures/Catalogue.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

#include "tools/pictures/Drawings.h"
#include "tools/pictures/GifWriter.h"
#include "tools/pictures/IcoWriter.h"
#include "tools/quantise/MedianCut.h"
#include "tools/quantise/PaletteMapping.h"

namespace pictures {
namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// The preview is what Qt reads back from the bytes, so the contact sheet also
// shows that the files decode.
PictureFile file(const QString& name, const QByteArray& bytes) {
    const QByteArray format = name.section('.', -1).toLatin1();
    return {name, bytes, QImage::fromData(bytes, format.constData())};
}

// A painting in 256 colours, as the paint programs of the time saved one: the palette by
// median cut, darkest entry first, and error diffusion scaled by `dither` so that gradients do
// not band.
IndexedImage inPaletteColours(const QImage& image, float dither) {
    constexpr std::size_t kColours = 256;
    std::vector<QRgb> palette = quantise::medianCut(quantise::histogramOf({image}), kColours,
                                                    quantise::Split::LargestVariance);
    std::sort(palette.begin(), palette.end(),
              [](QRgb a, QRgb b) { return qGray(a) != qGray(b) ? qGray(a) < qGray(b) : a < b; });
    palette.resize(kColours, qRgb(0, 0, 0));
    IndexedImage indexed(image.width(), image.height(), palette);
    const std::vector<std::uint8_t> indexes = quantise::mapToPalette(image, palette, dither);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            indexed.set(x, y, indexes[static_cast<std::size_t>(y * image.width() + x)]);
        }
    }
    return indexed;
}

PictureFile gif(const QString& name, const IndexedImage& image) {
    return file(name, writeGif(image));
}

PictureFile ico(const QString& name, const IndexedImage& image, int bitsPerPixel) {
    return file(name, writeIndexedIco(image, bitsPerPixel));
}

}  // namespace

std::vector<PictureFile> drawCatalogue() {
    std::vector<PictureFile> files;
    files.push_back(ico("smiley.ico", drawSmiley(), 4));
    files.push_back(ico("pointer.ico", drawPointer(), 8));
    files.push_back(ico("bluesquare.ico", drawBlueSquare(), 8));
    files.push_back(gif("deleteask.gif", drawDeleteAsk()));
    files.push_back(file("shutdown.ico", writeTrueColourIco(drawShutdownIcon())));
    files.push_back(gif("shutdownpic.gif", drawShutdownPicture()));
    files.push_back(gif("virus.gif", inPaletteColours(drawVirus(), 0.75f)));
    files.push_back(gif("emblem.gif", inPaletteColours(drawEmblem(), 0.5f)));
    // The program's icon for the desktop, in every size of the icon theme's usual set; each
    // is drawn at its own size, so that small ones stay crisp and large ones smooth.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon = size <= 16 ? drawSmileySmall() : drawSmileyLarge(size);
        files.push_back(file(QStringLiteral("onlyagame-%1.png").arg(size), png(icon)));
    }
    return files;
}

QByteArray resourceCollection(const std::vector<PictureFile>& files, const QString& folder) {
    QByteArray qrc("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n");
    for (const PictureFile& file : files) {
        qrc +=
            QStringLiteral("    <file alias=\"%1\">%2/%1</file>\n").arg(file.name, folder).toUtf8();
    }
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

}  // namespace pictures
