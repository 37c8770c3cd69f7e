// How much the fixed layout grows with the desktop's text size.
#pragma once

#include "platform/appearance/appearance.h"

namespace text_scale {

// The size both desktops give their default font when the user sets none.
inline constexpr double UsualPointSize = 10;
// The most the layout grows with the text: at twice its size both windows
// still fit a 1366 x 768 screen, with the frame and a panel.
inline constexpr double MaximumGrowth = 2;

// From 1 (never smaller) to MaximumGrowth: the user's font size against the
// usual one, times the text scaling factor. Start-up multiplies
// QT_SCALE_FACTOR by it (scale_factor::multiply), so that the whole layout
// grows the way it does on a screen of more dots per inch.
double growth(const appearance::Appearance& appearance);

}  // namespace text_scale
