// WCAG 2.1 contrast: the goals, the ratio of two colours, and a colour moved until it reaches one.
#pragma once

#include <QColor>
#include <QList>

namespace contrast {

// WCAG 2.1 goals: ordinary text, and large text (18 point, or 14 point bold);
// the same under a high-contrast theme, at WCAG's enhanced level; and a sign
// that is not text, such as a focus ring, against the colours next to it.
constexpr double TextContrast = 4.5;
constexpr double LargeTextContrast = 3.0;
constexpr double HighContrastText = 7.0;
constexpr double HighContrastLargeText = 4.5;
constexpr double SignContrast = 3.0;

// WCAG 2.1 relative luminance (0 for black, 1 for white) and contrast ratio
// (1 to 21) of two opaque colours.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// `colour` made lighter or darker, keeping its hue and saturation, just
// enough to reach `goal` against `background`; the direction that needs the
// smaller change wins. Black or white when even that is not enough.
QColor withContrast(const QColor& colour, const QColor& background, double goal);

// The same against several colours at once, such as the two sides of a line.
// When no lightness of its hue reaches `goal` against all of them, black or
// white, whichever stands out more from the least distinct.
QColor withContrastToAll(const QColor& colour, const QList<QColor>& backgrounds, double goal);

}  // namespace contrast
