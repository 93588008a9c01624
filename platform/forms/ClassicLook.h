#pragma once

namespace forms {

// The classic desktop look for every window of the program: Qt's Windows
// style, the classic system colours, and MS Sans Serif 8 as the default font.
// Call once the application object exists.
void applyClassicLook();

}  // namespace forms
