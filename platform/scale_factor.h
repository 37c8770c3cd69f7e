// A QT_SCALE_FACTOR that Qt could not show windows at is left out.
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

}  // namespace scale_factor
