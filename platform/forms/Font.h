#pragma once

#include <QFont>
#include <QString>

namespace forms {

// A form font: face, size in points, weight, italic.
struct Font {
    QString Name = "MS Sans Serif";
    float Size = 8.25f;
    bool Bold = false;
    bool Italic = false;

    // The font the runtime gives a form or control that sets none.
    static Font defaultFont() { return {}; }
    QFont toQFont() const;
};

// Makes the classic faces known to Qt; call once after the application exists.
void registerClassicFonts();

}  // namespace forms
