// The desktop's high-contrast theme: whether it is in use, and its palettes.
#pragma once

#include <QPalette>

namespace high_contrast {

// Palettes for a desktop's high-contrast theme: black on white, or white on
// black (inverse), every text at contrast::HighContrastText or more, the
// selection too.
QPalette palette(bool inverse);

// Whether the desktop's theme is a high-contrast one, as its settings said:
// readable_colours::keepTextReadable() then aims at the enhanced goals, and
// visible_focus edges the controls.
void setInUse(bool inUse);
bool inUse();

}  // namespace high_contrast
