#include "platform/forms/IconLoader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmapCache>
#include <cstdint>
#include <optional>
#include <vector>

namespace forms {
namespace {

constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;
constexpr int kBitmapHeader = 40;
constexpr int kMaxSide = 256;  // the directory has one byte a side, 0 meaning 256

std::uint32_t byteAt(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]);
}
std::uint32_t word(const QByteArray& b, qsizetype at) {
    return byteAt(b, at) | (byteAt(b, at + 1) << 8);
}
std::uint32_t dword(const QByteArray& b, qsizetype at) {
    return word(b, at) | (word(b, at + 2) << 16);
}

int rowBytes(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// One image's bytes inside the file, cut to what the directory claims.
std::optional<QByteArray> entryData(const QByteArray& file, int entry) {
    const qsizetype at = kDirectoryHeader + qsizetype{kDirectoryEntry} * entry;
    const qsizetype size = dword(file, at + 8);
    const qsizetype offset = dword(file, at + 12);
    if (offset < kDirectoryHeader || offset > file.size() || size > file.size() - offset) {
        return std::nullopt;
    }
    return file.mid(offset, size);
}

bool isPng(const QByteArray& data) {
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

// The side lengths and depth an image declares, from its own header.
struct Shape {
    int width{0};
    int height{0};
    int bits{0};
};

std::optional<Shape> shapeOf(const QByteArray& data) {
    if (isPng(data)) {
        // The IHDR chunk follows the signature: width and height, big-endian.
        if (data.size() < 24) {
            return std::nullopt;
        }
        auto bigEndian = [&data](qsizetype at) {
            return static_cast<int>((byteAt(data, at) << 24) | (byteAt(data, at + 1) << 16) |
                                    (byteAt(data, at + 2) << 8) | byteAt(data, at + 3));
        };
        return Shape{bigEndian(16), bigEndian(20), 32};
    }
    if (data.size() < kBitmapHeader || dword(data, 0) < kBitmapHeader) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(dword(data, 4));
    const auto doubled = static_cast<std::int32_t>(dword(data, 8));
    // The height counts the colour rows and the mask rows together.
    if (width <= 0 || width > kMaxSide || doubled <= 0 || doubled > 2 * kMaxSide ||
        doubled % 2 != 0) {
        return std::nullopt;
    }
    return Shape{width, doubled / 2, static_cast<int>(word(data, 14))};
}

// Entries the palette holds: as declared, or all 2^bits when the header says
// none (or more than the depth can index).
std::uint32_t paletteEntries(const QByteArray& data, int bits) {
    if (bits > 8) {
        return 0;
    }
    const std::uint32_t declared = dword(data, 32);
    return declared == 0 || declared > (1u << bits) ? 1u << bits : declared;
}

// Indexes past the declared colours show black.
std::vector<QRgb> paletteOf(const QByteArray& data, qsizetype at, int bits) {
    std::vector<QRgb> palette(std::size_t{1} << bits, qRgb(0, 0, 0));
    const std::uint32_t colours = paletteEntries(data, bits);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype entry = at + 4 * qsizetype{i};
        palette[i] =
            qRgb(static_cast<int>(byteAt(data, entry + 2)),
                 static_cast<int>(byteAt(data, entry + 1)), static_cast<int>(byteAt(data, entry)));
    }
    return palette;
}

QRgb colourAt(const QByteArray& data, qsizetype row, int x, int bits,
              const std::vector<QRgb>& palette) {
    switch (bits) {
        case 32: {
            const qsizetype at = row + 4 * qsizetype{x};
            return qRgba(static_cast<int>(byteAt(data, at + 2)),
                         static_cast<int>(byteAt(data, at + 1)), static_cast<int>(byteAt(data, at)),
                         static_cast<int>(byteAt(data, at + 3)));
        }
        case 24: {
            const qsizetype at = row + 3 * qsizetype{x};
            return qRgb(static_cast<int>(byteAt(data, at + 2)),
                        static_cast<int>(byteAt(data, at + 1)), static_cast<int>(byteAt(data, at)));
        }
        default: {
            // 1, 4 or 8 bits, the leftmost pixel in the highest bits of its byte.
            const int perByte = 8 / bits;
            const std::uint32_t byte = byteAt(data, row + x / perByte);
            const int shift = 8 - bits * (x % perByte + 1);
            return palette[(byte >> shift) & ((1u << bits) - 1)];
        }
    }
}

// A set bit clears its pixel; a clear one leaves it fully opaque.
void applyMask(const QByteArray& data, qsizetype maskAt, QImage& image) {
    const int stride = rowBytes(image.width(), 1);
    for (int y = 0; y < image.height(); ++y) {
        const qsizetype row = maskAt + qsizetype{stride} * (image.height() - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool masked = ((byteAt(data, row + x / 8) >> (7 - x % 8)) & 1u) != 0;
            out[x] = masked ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
        }
    }
}

QImage readBitmap(const QByteArray& data, const Shape& shape) {
    const int bits = shape.bits;
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        dword(data, 16) != 0 /* only uncompressed rows */) {
        return {};
    }
    const qsizetype headerSize = dword(data, 0);
    const qsizetype paletteSize = 4 * qsizetype{paletteEntries(data, bits)};
    const qsizetype colourAt0 = headerSize + paletteSize;
    const qsizetype colourBytes = qsizetype{rowBytes(shape.width, bits)} * shape.height;
    const qsizetype maskAt = colourAt0 + colourBytes;
    const qsizetype maskBytes = qsizetype{rowBytes(shape.width, 1)} * shape.height;
    // A 32-bit image may leave its mask out: its alpha says it all.
    const bool hasMask = maskAt + maskBytes <= data.size();
    if (headerSize > data.size() || maskAt > data.size() || (!hasMask && bits != 32)) {
        return {};
    }
    const std::vector<QRgb> palette =
        bits <= 8 ? paletteOf(data, headerSize, bits) : std::vector<QRgb>{};

    QImage image(shape.width, shape.height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < shape.height; ++y) {
        // Rows are stored bottom-up.
        const qsizetype row =
            colourAt0 + qsizetype{rowBytes(shape.width, bits)} * (shape.height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < shape.width; ++x) {
            out[x] = colourAt(data, row, x, bits, palette);
            anyAlpha = anyAlpha || (bits == 32 && qAlpha(out[x]) != 0);
        }
    }
    // Alpha-blended icons draw by their alpha alone; older 32-bit icons leave
    // it zero and, like every other depth, draw by the mask.
    const bool byAlpha = bits == 32 && (anyAlpha || !hasMask);
    if (!byAlpha) {
        applyMask(data, maskAt, image);
    }
    return image;
}

}  // namespace

bool looksLikeIco(const QByteArray& bytes) {
    if (bytes.size() < kDirectoryHeader || word(bytes, 0) != 0) {
        return false;
    }
    const std::uint32_t type = word(bytes, 2);
    return (type == 1 || type == 2) && word(bytes, 4) > 0;
}

QImage readIco(const QByteArray& bytes) {
    if (!looksLikeIco(bytes)) {
        return {};
    }
    const int count = static_cast<int>(word(bytes, 4));
    if (bytes.size() < kDirectoryHeader + qsizetype{kDirectoryEntry} * count) {
        return {};
    }
    int chosen = -1;
    int chosenBits = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<QByteArray> data = entryData(bytes, i);
        const std::optional<Shape> shape = data ? shapeOf(*data) : std::nullopt;
        if (!shape) {
            continue;
        }
        if (shape->width == 16 && shape->height == 16 && shape->bits > chosenBits) {
            chosen = i;
            chosenBits = shape->bits;
        }
    }
    const std::optional<QByteArray> data = entryData(bytes, chosen >= 0 ? chosen : 0);
    const std::optional<Shape> shape = data ? shapeOf(*data) : std::nullopt;
    if (!shape) {
        return {};
    }
    if (isPng(*data)) {
        return QImage::fromData(*data, "PNG").convertToFormat(QImage::Format_ARGB32);
    }
    return readBitmap(*data, *shape);
}

QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (looksLikeIco(bytes)) {
        if (QImage icon = readIco(bytes); !icon.isNull()) {
            return icon;
        }
    }
    return QImage::fromData(bytes);
}

QPixmap loadPicture(const QString& path) {
    // The program's own pictures never change while it runs: each is decoded
    // once, ahead of the screen that shows it (warmResourcePictures). A file
    // on disk is read afresh every time.
    const bool resource = path.startsWith(QLatin1String(":/"));
    const QString key = QLatin1String("forms-picture:") + path;
    QPixmap pixmap;
    if (resource && QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    const QImage image = readPicture(path);
    if (!image.isNull()) {
        pixmap = QPixmap::fromImage(image);
    }
    if (resource && !pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

void warmResourcePictures() {
    // The formats a form can show; other files there (the program's desktop
    // icons) are not the forms' business.
    const QStringList formFormats{"*.ico", "*.cur", "*.gif", "*.bmp", "*.jpg"};
    QDirIterator pictures(QStringLiteral(":/pictures"), formFormats, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        loadPicture(pictures.next());
    }
}

}  // namespace forms
