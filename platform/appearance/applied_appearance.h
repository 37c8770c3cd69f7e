// The application's palette and text cursor, as the desktop's appearance asks.
#pragma once

#include <QPalette>

#include "platform/appearance/appearance.h"

class QApplication;

namespace applied_appearance {

// The palette for `wanted`, starting from `theme`, the one the platform
// theme gave: a high-contrast one (white on black when dark) under high
// contrast; the theme's own when it already is as light or dark as asked,
// or nothing is asked; otherwise a dark one, or the style's standard light
// one.
QPalette paletteFor(const appearance::Appearance& wanted, const QPalette& theme,
                    const QPalette& standardLight);

// The colours for a dark scheme where the theme has none.
QPalette darkPalette();

// Sets the application's palette, the readable-colour goals and the
// cursor's blinking. The first call remembers the platform theme's palette
// and blink time, to go back to.
void apply(QApplication& application, const appearance::Appearance& wanted);

}  // namespace applied_appearance
