#pragma once

#include <QColor>
#include <cstdint>

namespace forms {

// A colour as the forms store it: 0x00BBGGRR, or 0x800000nn for the system
// colour with index nn, drawn from the classic palette.
using OleColor = std::uint32_t;

constexpr OleColor systemColour(int index) {
    return 0x80000000u | static_cast<OleColor>(index);
}
constexpr OleColor rgb(int r, int g, int b) {
    return static_cast<OleColor>(r) | (static_cast<OleColor>(g) << 8) |
           (static_cast<OleColor>(b) << 16);
}

namespace SysColor {
constexpr OleColor ScrollBars = systemColour(0);
constexpr OleColor Desktop = systemColour(1);
constexpr OleColor ActiveCaption = systemColour(2);
constexpr OleColor InactiveCaption = systemColour(3);
constexpr OleColor MenuBar = systemColour(4);
constexpr OleColor Window = systemColour(5);
constexpr OleColor WindowFrame = systemColour(6);
constexpr OleColor MenuText = systemColour(7);
constexpr OleColor WindowText = systemColour(8);
constexpr OleColor CaptionText = systemColour(9);
constexpr OleColor Highlight = systemColour(13);
constexpr OleColor HighlightText = systemColour(14);
constexpr OleColor ButtonFace = systemColour(15);
constexpr OleColor ButtonShadow = systemColour(16);
constexpr OleColor GrayText = systemColour(17);
constexpr OleColor ButtonText = systemColour(18);
constexpr OleColor InactiveCaptionText = systemColour(19);
constexpr OleColor ButtonHighlight = systemColour(20);
constexpr OleColor DarkShadow3D = systemColour(21);
constexpr OleColor Light3D = systemColour(22);
constexpr OleColor GradientActiveCaption = systemColour(27);
constexpr OleColor GradientInactiveCaption = systemColour(28);
}  // namespace SysColor

// The Qt colour of a stored colour. An unknown system index is black.
QColor toQColor(OleColor colour);

}  // namespace forms
