#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/pictures/Canvas.h"
#include "tools/pictures/Drawings.h"

namespace pictures {
namespace {

// Face geometry in icon pixels (32 x 32); the large renderings scale it.
constexpr float Centre = 16.0f;
constexpr float Radius = 15.6f;

enum Vga {
    Black = 0,
    DarkRed = 1,
    Olive = 3,
    Grey = 8,
    Red = 9,
    Yellow = 11,
    White = 15,
    Clear = 13
};

bool inFace(float x, float y) {
    return std::hypot(x - Centre, y - Centre) <= Radius;
}

bool inEye(float x, float y) {
    const float dx = std::fabs(x - Centre) - 5.0f;
    const float dy = y - 12.0f;
    return (dx * dx) / (1.7f * 1.7f) + (dy * dy) / (3.2f * 3.2f) < 1.0f;
}

// An open grin: under an upper lip whose corners turn up, inside the lower
// half of an ellipse.
bool inMouth(float x, float y) {
    const float dx = x - Centre;
    const float upper = 19.6f - 0.05f * dx * dx;
    const float ex = dx / 9.3f;
    const float ey = (y - 16.6f) / 8.6f;
    return y >= upper && y >= 16.0f && ex * ex + ey * ey <= 1.0f;
}

bool inTongue(float x, float y) {
    const float ex = (x - Centre) / 4.4f;
    const float ey = (y - 25.0f) / 2.8f;
    return ex * ex + ey * ey <= 1.0f;
}

// The large faces' light: bright yellow under it, deepening to amber at the far rim. In icon
// units.
Rgb faceColour(float x, float y) {
    const float d = std::hypot(x - (Centre - 5.0f), y - (Centre - 5.0f)) / 24.0f;
    return mix(rgb(255, 255, 120), rgb(230, 160, 0), std::clamp(d * d * 1.2f, 0.0f, 1.0f));
}

QRgb opaque(Rgb c) {
    auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

}  // namespace

IndexedImage drawSmiley() {
    IndexedImage icon(32, 32, vgaPalette(), Clear);
    icon.fill(Clear);
    icon.fillWhere(inFace, Yellow);
    // Light comes from the upper left: the lower right rim falls into shade,
    // blended into the yellow through a checkerboard as the old palettes needed.
    icon.fillWhere(
        [](float x, float y) {
            const float lit = std::hypot(x - (Centre - 2.6f), y - (Centre - 2.6f));
            return inFace(x, y) && lit > Radius - 0.2f;
        },
        Olive);
    icon.fillWhere(
        [](float x, float y) {
            const float lit = std::hypot(x - (Centre - 2.6f), y - (Centre - 2.6f));
            const bool checker = (static_cast<int>(x) + static_cast<int>(y)) % 2 == 0;
            return inFace(x, y) && lit > Radius - 1.9f && lit <= Radius - 0.2f && checker;
        },
        Olive);
    icon.outline(Clear, Black);

    IndexedImage mouth(32, 32, vgaPalette(), Clear);
    mouth.fill(Clear);
    mouth.fillWhere(inMouth, Red);
    mouth.fillWhere([](float x, float y) { return inMouth(x, y) && inTongue(x, y); }, DarkRed);
    mouth.outline(Clear, Black);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (mouth.at(x, y) != Clear)
                icon.set(x, y, mouth.at(x, y));

    icon.fillWhere(inEye, Black);
    // A glint on the forehead.
    icon.sprite(7, 6, {"..WW", ".W..", "W..."}, {{'W', White}});
    return icon;
}

QImage drawSmileyLarge(int size) {
    const float k = static_cast<float>(size) / 32.0f;
    // The black rim is never thinner than a pixel and a half, or small faces lose their edge.
    const float rim = std::max(1.1f, 1.5f / k);
    Canvas canvas(size, size, 4);
    auto scaled = [k](bool (*shape)(float, float)) {
        return [k, shape](float x, float y) { return shape(x / k, y / k); };
    };
    const Coverage face = canvas.coverWhere(scaled(inFace));
    const Coverage body = canvas.coverWhere([k, rim](float x, float y) {
        return std::hypot(x / k - Centre, y / k - Centre) <= Radius - rim;
    });
    canvas.paint(face, rgb(0, 0, 0));
    canvas.paint(body, [k](float x, float y) { return faceColour(x / k, y / k); });
    const Coverage mouth = canvas.coverWhere(scaled(inMouth));
    const Coverage lips = canvas.coverWhere([k](float x, float y) {
        const float dx = x / k - Centre;
        const float upper = 19.6f - 0.05f * dx * dx + 0.9f;
        const float ex = dx / 8.4f;
        const float ey = (y / k - 16.6f) / 7.7f;
        return y / k >= upper && y / k >= 16.9f && ex * ex + ey * ey <= 1.0f;
    });
    canvas.paint(mouth, rgb(0, 0, 0));
    canvas.paint(lips, rgb(220, 20, 20));
    canvas.paint(intersect(lips, canvas.coverWhere(scaled(inTongue))), rgb(140, 0, 10));
    canvas.paint(canvas.coverWhere(scaled(inEye)), rgb(0, 0, 0));
    const Coverage glint = canvas.blurred(canvas.coverWhere([k](float x, float y) {
        const float ex = (x / k - 9.5f) / 3.0f;
        const float ey = (y / k - 7.5f) / 2.0f;
        return ex * ex + ey * ey <= 1.0f;
    }),
                                          std::max(1, size / 64));
    canvas.paint(glint, rgb(255, 255, 255), 0.85f);

    QImage image = canvas.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float alpha = face[static_cast<std::size_t>(y * size + x)];
            const QRgb c = image.pixel(x, y);
            image.setPixel(
                x, y,
                qRgba(qRed(c), qGreen(c), qBlue(c), static_cast<int>(std::lround(alpha * 255.0f))));
        }
    }
    return image;
}

// At 16 pixels a face rasterised from its outline turns into grey smudges: this size is set
// pixel by pixel, in the inks and the light of the larger ones.
QImage drawSmileySmall() {
    constexpr std::string_view Rows[] = {
        ".....######.....",  //
        "...##YYYYYY##...",  //
        "..#YYYYYYYYYY#..",  //
        ".#YYWYYYYYYYYY#.",  //
        ".#YWY#YYYY#YYY#.",  //
        "#YYYY#YYYY#YYYY#",  //
        "#YYYY#YYYY#YYYY#",  //
        "#YYYYYYYYYYYYYY#",  //
        "#YY#YYYYYYYY#YY#",  //
        "#YYY########YYY#",  //
        "#YYY#RRRRRR#YYY#",  //
        ".#YYY#RDDR#YYY#.",  //
        ".#YYYY####YYYY#.",  //
        "..#YYYYYYYYYY#..",  //
        "...##YYYYYY##...",  //
        ".....######.....",  //
    };
    constexpr int Size = 16;
    constexpr float k = static_cast<float>(Size) / 32.0f;
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            switch (Rows[y][static_cast<std::size_t>(x)]) {
                case '#':
                    image.setPixel(x, y, qRgb(0, 0, 0));
                    break;
                case 'Y':
                    image.setPixel(x, y, opaque(faceColour((x + 0.5f) / k, (y + 0.5f) / k)));
                    break;
                case 'W':
                    image.setPixel(x, y, qRgb(255, 255, 255));
                    break;
                case 'R':
                    image.setPixel(x, y, qRgb(220, 20, 20));
                    break;
                case 'D':
                    image.setPixel(x, y, qRgb(140, 0, 10));
                    break;
                default:
                    break;
            }
        }
    }
    return image;
}

}  // namespace pictures
