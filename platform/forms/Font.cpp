#include "platform/forms/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace forms {

namespace {

// Free faces that stand in for the classic ones.
QString familyFor(const QString& face) {
    if (face.compare("Monotype Corsiva", Qt::CaseInsensitive) == 0) {
        return "Z003";
    }
    return face;
}

}  // namespace

QFont Font::toQFont() const {
    QFont font(familyFor(Name));
    // Point sizes become pixel sizes as the classic system computed them, so a
    // bitmap face picks the same strike on every screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    font.setPixelSize(qMax(1, qRound(Size * dpi / 72.0)));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void registerClassicFonts() {
    static const char* const files[] = {
        "/usr/share/wine/fonts/ms_sans_serif.ttf",
    };
    for (const char* file : files) {
        QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    }
}

}  // namespace forms
