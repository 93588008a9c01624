/*
 * Installs the classic look for the whole application and preloads its faces. applyClassicLook
 * registers the fonts first, installs a proxy of Qt's Windows style whose item text goes through
 * drawEmboldened, and fills one palette from the classic system colours before setting the default
 * form font. warmClassicFaces draws a short string in each listed face onto a throwaway image.
 */
#include "platform/forms/ClassicLook.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>

#include "platform/forms/BoldText.h"
#include "platform/forms/Colour.h"
#include "platform/forms/Font.h"

namespace forms {

namespace {

// Qt's Windows style, with bold captions of labels, buttons and options
// emboldened where their face has no bold.
class ClassicStyle final : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStringLiteral("Windows")) {}

    // Label, button and option captions drawn by the style come through here; the base drawing is
    // passed on so drawEmboldened can repeat it for faces without bold.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        drawEmboldened(*painter, rect, flags, text, [&] {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        });
    }
};

}  // namespace

void applyClassicLook() {
    registerClassicFonts();
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new ClassicStyle);
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, OleColor colour) {
        palette.setColor(QPalette::All, role, toQColor(colour));
    };
    set(QPalette::Window, SysColor::ButtonFace);
    set(QPalette::Button, SysColor::ButtonFace);
    set(QPalette::WindowText, SysColor::ButtonText);
    set(QPalette::ButtonText, SysColor::ButtonText);
    set(QPalette::Base, SysColor::Window);
    set(QPalette::Text, SysColor::WindowText);
    set(QPalette::Highlight, SysColor::Highlight);
    set(QPalette::HighlightedText, SysColor::HighlightText);
    set(QPalette::Light, SysColor::ButtonHighlight);
    set(QPalette::Midlight, SysColor::Light3D);
    set(QPalette::Mid, SysColor::ButtonShadow);
    set(QPalette::Dark, SysColor::ButtonShadow);
    set(QPalette::Shadow, SysColor::DarkShadow3D);
    // Set after the all-group colours, so grey text replaces the text roles in the disabled group
    // only.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, toQColor(SysColor::GrayText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, toQColor(SysColor::GrayText));
    palette.setColor(QPalette::Disabled, QPalette::Text, toQColor(SysColor::GrayText));
    QApplication::setPalette(palette);
    QApplication::setFont(Font::defaultFont().toQFont());
}

void warmClassicFaces() {
    const Font faces[] = {
        {.Name = "MS Sans Serif", .Size = 8.25f},
        {.Name = "MS Sans Serif", .Size = 8.25f, .Bold = true},
        {.Name = "MS Sans Serif", .Size = 9.75f},
        {.Name = "MS Sans Serif", .Size = 13.5f},
        {.Name = "MS Sans Serif", .Size = 18},
        {.Name = "MS Sans Serif", .Size = 24, .Bold = true},
        {.Name = "Monotype Corsiva", .Size = 36, .Bold = true, .Italic = true},
    };
    // The image is only a surface that makes the glyphs load; what is drawn on it is dropped when
    // it goes out of scope.
    QImage scratch(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const Font& face : faces) {
        painter.setFont(face.toQFont());
        painter.drawText(0, 48, "Thank God.");
    }
}

}  // namespace forms
