// Text colours that stay readable on whatever face the desktop theme gives a window.
#pragma once

#include <QColor>

class QWidget;

namespace readable_colours {

// WCAG 2.1 goals: ordinary text, and large text (18 point, or 14 point bold).
constexpr double TextContrast = 4.5;
constexpr double LargeTextContrast = 3.0;

// WCAG 2.1 relative luminance (0 for black, 1 for white) and contrast ratio
// (1 to 21) of two opaque colours.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// `colour` made lighter or darker, keeping its hue and saturation, just
// enough to reach `goal` against `background`; the direction that needs the
// smaller change wins. Black or white when even that is not enough.
QColor withContrast(const QColor& colour, const QColor& background, double goal);

// Gives every text of `window` and its controls at least TextContrast
// against what it is drawn on, in the active and inactive states. A colour
// the layout chose that already reads well stays. One that does not is
// replaced: by the theme's colour for that text when the layout's was black,
// white or grey, otherwise by the layout's colour lighter or darker. A
// selection the theme colours too faintly gets a deeper or paler highlight.
// Call after the window's controls exist.
void keepTextReadable(QWidget* window);

}  // namespace readable_colours
