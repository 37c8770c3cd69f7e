// Text colours that stay readable on whatever face the desktop theme gives a window.
#pragma once

class QWidget;

namespace readable_colours {

// Gives every text of `window` and its controls at least
// contrast::TextContrast (contrast::HighContrastText under a high-contrast
// theme) against what it is drawn on, in the active and inactive states. A
// colour the layout chose that already reads well stays. One that does not
// is replaced: by the theme's colour for that text when the layout's was
// black, white or grey, otherwise by the layout's colour lighter or darker.
// A selection the theme colours too faintly gets a deeper or paler
// highlight. Call after the window's controls exist, and again whenever
// the application's palette or the high-contrast setting changes: each
// call starts from the colours the layout gave, not from those fixed by
// the last.
void keepTextReadable(QWidget* window);

}  // namespace readable_colours
