/*
 * Reads pictures compiled into the Qt resource tree under ":/pictures/" and pulls a few header
 * facts out of raw ICO and GIF bytes, so tests can check what a file stores apart from how it
 * decodes. resourceImage decodes through forms::readPicture and converts to ARGB32, so the alpha
 * checks work whatever format came back. The two header readers parse little-endian fields with
 * word and dword. When the bytes are too short or fail a check, they return the struct with its
 * default values. The two pixel helpers scan every pixel of a decoded image.
 */
#include "PictureFacts.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <set>

#include "platform/forms/IconLoader.h"

namespace pictures::test {
namespace {

// Little-endian 16-bit read; the caller must keep at + 1 inside b. Bytes 0x34, 0x12 give 0x1234.
int word(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// Little-endian 32-bit read built from two words, low word first.
int dword(const QByteArray& b, qsizetype at) {
    return word(b, at) | (word(b, at + 2) << 16);
}

}  // namespace

QByteArray resourceBytes(const QString& name) {
    QFile file(":/pictures/" + name);
    // A missing resource gives an empty array, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage resourceImage(const QString& name) {
    return forms::readPicture(":/pictures/" + name).convertToFormat(QImage::Format_ARGB32);
}

IcoFacts readIcoFacts(const QByteArray& bytes) {
    IcoFacts facts;
    // Needs the 6-byte header, one 16-byte directory entry and a 40-byte bitmap header. Reserved
    // must be 0 and type 1; otherwise every field stays zero.
    if (bytes.size() < 22 + 40 || word(bytes, 0) != 0 || word(bytes, 2) != 1)
        return facts;
    facts.images = word(bytes, 4);
    // Bytes 18..21 hold the first directory entry's image offset; only that first image is
    // examined, whatever the count says.
    const int offset = dword(bytes, 18);
    if (offset + 40 > bytes.size() || dword(bytes, offset) != 40)
        return facts;
    facts.width = dword(bytes, offset + 4);
    facts.height = dword(bytes, offset + 8) / 2;  // colour and mask rows together
    facts.bitsPerPixel = word(bytes, offset + 14);
    const int used = dword(bytes, offset + 32);
    // Depths above 8 have no palette. Otherwise a zero colours-used field means the full 2^bits,
    // so 4 bits with 0 gives 16, while 4 bits with 3 gives 3.
    facts.paletteEntries = facts.bitsPerPixel > 8 ? 0 : (used ? used : 1 << facts.bitsPerPixel);
    return facts;
}

GifFacts readGifFacts(const QByteArray& bytes) {
    GifFacts facts;
    if (bytes.size() < 13)
        return facts;
    facts.signature = bytes.left(6);
    facts.width = word(bytes, 6);
    facts.height = word(bytes, 8);
    const int packed = static_cast<unsigned char>(bytes[10]);
    // Bit 7 of the packed byte flags a global table of 2^(n+1) entries, n being its low three
    // bits: n = 7 gives 256.
    if (packed & 0x80)
        facts.globalTableSize = 2 << (packed & 7);
    // The transparent index lives in the first graphic control extension.
    qsizetype at = 13 + 3 * facts.globalTableSize;
    // Walks only the extension blocks (0x21) that directly follow the global table, so the first
    // image descriptor ends the walk. The at + 7 bound keeps the reads at at + 6 in range.
    while (at + 7 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0x21) {
        // A graphic control extension (label 0xF9) whose packed byte has bit 0 set carries the
        // index at offset 6. Each such block before the first image overwrites the value.
        if (static_cast<unsigned char>(bytes[at + 1]) == 0xF9 && (bytes[at + 3] & 1))
            facts.transparentIndex = static_cast<unsigned char>(bytes[at + 6]);
        // Skips the introducer and label, then hops over the data sub-blocks by their length
        // bytes; ++at passes the zero terminator.
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) at += static_cast<unsigned char>(bytes[at]) + 1;
        ++at;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    facts.frames = reader.imageCount();
    return facts;
}

// Pixels with any transparency are left out, so a fully see-through image gives 0.
int opaqueColourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Stops at the first pixel with alpha below 255; an empty image gives false.
bool hasTransparency(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 255)
                return true;
    return false;
}

}  // namespace pictures::test
