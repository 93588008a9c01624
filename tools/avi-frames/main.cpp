// avi-frames FILE OUTDIR: writes each frame of a clip as OUTDIR/0001.png, 0002.png, ...
// so a developer can look at what the animation control will play.
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <variant>
#include <vector>

#include "platform/animate/avi/AviReader.h"

namespace {

// Returns 1 so that main can end with `return fail(...)` and exit with a failure status.
int fail(const QString& message) {
    std::fprintf(stderr, "avi-frames: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return fail(QStringLiteral("usage: avi-frames FILE OUTDIR"));
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(path + QStringLiteral(": ") + file.errorString());
    }
    const QByteArray bytes = file.readAll();
    // The whole file is read into memory, and readAvi sees the QByteArray's buffer as bytes; the
    // result holds either a Refusal or a Clip.
    const avi::ReadResult result = avi::readAvi(
        std::as_bytes(std::span{bytes.constData(), static_cast<std::size_t>(bytes.size())}));
    if (const auto* refusal = std::get_if<avi::Refusal>(&result)) {
        return fail(path + QStringLiteral(": ") + QString::fromStdString(refusal->reason));
    }
    const auto& clip = std::get<avi::Clip>(result);

    const QDir outDir{QString::fromLocal8Bit(argv[2])};
    // mkpath(".") creates the folder and any missing parents, and also succeeds if it already
    // exists.
    if (!outDir.mkpath(QStringLiteral("."))) {
        return fail(outDir.path() + QStringLiteral(": cannot create the folder"));
    }
    for (std::size_t i = 0; i < clip.frameCount; ++i) {
        const std::vector<avi::Pixel> pixels = avi::expandFrame(clip, i);
        // The QImage wraps the vector's memory without copying, four bytes a pixel, so it is used
        // only while pixels lives.
        const QImage view{reinterpret_cast<const uchar*>(pixels.data()), clip.width, clip.height,
                          clip.width * 4, QImage::Format_RGB32};
        // Frame 0 becomes "0001.png": four digits, zero-padded.
        const QString name =
            outDir.filePath(QStringLiteral("%1.png").arg(i + 1, 4, 10, QChar('0')));
        // Stops at the first failed write, leaving the frames written before it.
        if (!view.convertToFormat(QImage::Format_RGB888).save(name)) {
            return fail(name + QStringLiteral(": cannot write"));
        }
    }
    return 0;
}
