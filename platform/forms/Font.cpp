#include "platform/forms/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace forms {

namespace {

// The bitmap face of MS Sans Serif has strikes of 13, 16 and 20 pixels only,
// and Qt does not scale a bitmap face: larger sizes take Tahoma, its scalable
// sibling of the same period, from the same package.
constexpr int kLargestSansSerifStrike = 16;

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
    return font;
}

void registerClassicFonts() {
    static const char* const files[] = {
        "/usr/share/wine/fonts/ms_sans_serif.ttf",
        "/usr/share/wine/fonts/tahoma.ttf",
        "/usr/share/wine/fonts/tahomabd.ttf",
    };
    for (const char* file : files) {
        QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    }
}

}  // namespace forms
