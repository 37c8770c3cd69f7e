// The checks every channel's values pass: a font's size, a text scaling factor, a blink time,
// what a theme's name says. What fails a check is no setting at all.
#pragma once

#include <QString>

#include <optional>

#include "platform/appearance/appearance.h"

namespace setting_values {

// The largest font size believed, in points; the layout grows at most
// twice as large anyway (text_scale).
inline constexpr double MaximumPointSize = 400;
// GNOME's own range for its text scaling factor.
inline constexpr double MinimumTextScaling = 0.5;
inline constexpr double MaximumTextScaling = 3;
// A cursor blinking faster than this flickers; slower, it seems to stand.
inline constexpr int MinimumBlinkTime = 100;
inline constexpr int MaximumBlinkTime = 10000;

// The size in points at the end of a GTK or Pango font name, "Cantarell Bold 16" or
// "Sans 20px".
std::optional<double> gtkFontSize(const QString& name);

// The size in points of a font in Qt's description, as KDE writes it:
// "Noto Sans,14,-1,5,50,...", or -1 and the size in pixels after it.
std::optional<double> kdeFontSize(const QString& description);

std::optional<double> textScaling(double factor);

std::optional<int> blinkTime(qint64 milliseconds);

// A theme or colour scheme by name: dark when its name says so
// ("Adwaita-dark", "BreezeDark", "HighContrastInverse"), light otherwise.
std::optional<appearance::ColourScheme> themeScheme(const QString& name);

// Whether a theme or colour scheme by that name is a high-contrast one.
std::optional<bool> themeHighContrast(const QString& name);

// A boolean as the desktops' files and settings write it.
std::optional<bool> boolean(const QString& value);

}  // namespace setting_values
