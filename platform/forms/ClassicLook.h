#pragma once

namespace forms {

// The classic desktop look for every window of the program: Qt's Windows
// style, bold drawn bold in faces that have none, the classic system colours,
// and MS Sans Serif 8 as the default font. Call once the application object
// exists.
void applyClassicLook();

// Loads the glyphs of the classic faces at the sizes the screens use, so that
// the first screen that shows a large or script face does not wait for the
// font files at its hand-over. Meant for an idle moment after start-up.
void warmClassicFaces();

}  // namespace forms
