#include "platform/forms/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "platform/forms/BoldText.h"

namespace forms {

namespace {

// The bitmap face of MS Sans Serif has strikes of 13, 16 and 20 pixels only,
// and Qt does not scale a bitmap face: larger sizes take Tahoma, its scalable
// sibling of the same period, from the same package.
constexpr int kLargestSansSerifStrike = 16;

// Dialog text: up to the largest bitmap strike of MS Sans Serif.
constexpr int kLargestDialogText = 20;

// Free faces that stand in for the classic ones.
QString familyFor(const QString& face, int pixelSize) {
    if (face.compare("Monotype Corsiva", Qt::CaseInsensitive) == 0) {
        return "Z003";
    }
    if (face.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 &&
        pixelSize > kLargestSansSerifStrike) {
        return "Tahoma";
    }
    return face;
}

}  // namespace

QFont Font::toQFont() const {
    // Point sizes become pixel sizes as the classic system computed them, so a
    // bitmap face picks the same strike on every screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    const int pixelSize = qMax(1, qRound(Size * dpi / 72.0));
    // On a scaled screen the face is drawn at the device's pixels: a bitmap
    // strike would keep its small glyphs at twice their spacing.
    const qreal deviceRatio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    QFont font(familyFor(Name, qRound(pixelSize * deviceRatio)));
    font.setPixelSize(pixelSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setStyleStrategy(QFont::NoAntialias);
    // Small bold letters stand a single pixel apart: as with the classic
    // system's bitmap bold, each advances by its extra stroke. Larger text
    // keeps the face's advances: its gaps take the stroke, and its labels,
    // sized for the classic faces, have no room for longer lines.
    if (const int extra = emboldening(font, deviceRatio);
        extra > 0 && pixelSize <= kLargestDialogText) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, extra / deviceRatio);
    }
    return font;
}

void registerClassicFonts() {
    // Qt fakes bold for some faces, below 64 pixels only and without widening
    // the advances; the runtime draws the bold of faces without one itself.
    qputenv("QT_NO_SYNTHESIZED_BOLD", "1");
    // Tahoma's bold file from the same package has the regular strokes, only
    // spaced wider: bold Tahoma is emboldened like the faces that have none.
    static const char* const files[] = {
        "/usr/share/wine/fonts/ms_sans_serif.ttf",
        "/usr/share/wine/fonts/tahoma.ttf",
    };
    for (const char* file : files) {
        QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    }
}

}  // namespace forms
