// A QT_SCALE_FACTOR that Qt could not show windows at is left out; another growth is multiplied in.
#pragma once

#include <QString>

namespace scale_factor {

// The scale factors at which windows of a usual size still fit on a large
// screen and their text can be drawn.
inline constexpr double MinimumScaleFactor = 0.25;
inline constexpr double MaximumScaleFactor = 12;

// Removes a QT_SCALE_FACTOR that is not a number in that range (Qt would
// show the windows too small to see or far too large to fit) and returns
// the warning to give; empty when the setting is absent or usable.
QString dropUnusable();

// Multiplies QT_SCALE_FACTOR (1 when unset) by `factor`, such as the growth
// the desktop's text size asks for, keeping the product within the range
// above; a factor of 1 leaves the variable as it is. Call after
// dropUnusable(), so that a factor the user set and Qt could not use is
// gone before it is multiplied, and one it could use is not dropped for
// being multiplied past the range.
void multiply(double factor);

}  // namespace scale_factor
