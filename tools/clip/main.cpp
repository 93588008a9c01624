// draw-clip OUTPUT.avi: draws the file-deletion animation and stores it as an RLE8 clip.
// The output depends on nothing but this code, so running it twice gives the same bytes.
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <variant>

#include "platform/animate/avi/AviReader.h"
#include "tools/avi-writing/AviWriter.h"
#include "tools/avi-writing/Rle8Encoder.h"
#include "tools/clip/IndexedClip.h"
#include "tools/clip/Scene.h"

namespace {

int fail(const char* message) {
    std::fprintf(stderr, "draw-clip: %s\n", message);
    return 1;
}

avi::AviSpec encode(const clip::IndexedClip& indexed) {
    using clip::Scene;
    avi::AviSpec spec;
    spec.width = Scene::kWidth;
    spec.height = Scene::kHeight;
    spec.microsPerFrame = Scene::kMicrosPerFrame;
    spec.palette.assign(indexed.palette.begin(), indexed.palette.end());
    for (std::size_t f = 0; f < indexed.frames.size(); ++f) {
        std::vector<std::byte> whole =
            avi::encodeRle8(indexed.frames[f], Scene::kWidth, Scene::kHeight);
        if (f > 0) {
            // Paint only what moved whenever that is smaller; frame 1 is always whole, so the
            // loop can restart from it.
            std::vector<std::byte> delta = avi::encodeRle8(indexed.frames[f], Scene::kWidth,
                                                           Scene::kHeight, indexed.frames[f - 1]);
            if (delta.size() < whole.size()) {
                spec.frames.push_back({std::move(delta), false});
                continue;
            }
        }
        spec.frames.push_back({std::move(whole), true});
    }
    return spec;
}

// Reads the clip back and compares it with the drawing, pixel for pixel.
bool decodesToDrawing(const std::vector<std::byte>& bytes, const clip::IndexedClip& indexed) {
    const avi::ReadResult result = avi::readAvi(bytes);
    const auto* read = std::get_if<avi::Clip>(&result);
    if (read == nullptr || read->frameCount != indexed.frames.size()) {
        return false;
    }
    for (std::size_t f = 0; f < indexed.frames.size(); ++f) {
        const std::vector<avi::Pixel> pixels = avi::expandFrame(*read, f);
        for (std::size_t i = 0; i < indexed.frames[f].size(); ++i) {
            if (pixels[i] != indexed.palette[indexed.frames[f][i]]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return fail("usage: draw-clip OUTPUT.avi");
    }
    std::vector<QImage> frames;
    for (int f = 0; f < clip::Scene::kFrames; ++f) {
        frames.push_back(clip::Scene::draw(f));
    }
    const clip::IndexedClip indexed = clip::toIndexedClip(frames, clip::Scene::kKey);
    const std::vector<std::byte> bytes = avi::writeAvi(encode(indexed));
    if (!decodesToDrawing(bytes, indexed)) {
        return fail("the written clip does not decode to the drawing");
    }
    QSaveFile out{QString::fromLocal8Bit(argv[1])};
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !out.commit()) {
        return fail("cannot write the output file");
    }
    std::printf("draw-clip: %zu frames, %zu colours, %zu bytes\n", indexed.frames.size(),
                indexed.palette.size(), bytes.size());
    return 0;
}
