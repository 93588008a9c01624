#include "platform/forms/ClassicLook.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>

#include "platform/forms/Colour.h"
#include "platform/forms/Font.h"

namespace forms {

void applyClassicLook() {
    registerClassicFonts();
    QApplication::setStyle(QStyleFactory::create("Windows"));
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
    QImage scratch(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const Font& face : faces) {
        painter.setFont(face.toQFont());
        painter.drawText(0, 48, "Thank God.");
    }
}

}  // namespace forms
