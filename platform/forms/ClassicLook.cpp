#include "platform/forms/ClassicLook.h"

#include <QApplication>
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

}  // namespace forms
