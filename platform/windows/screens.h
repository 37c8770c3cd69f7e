// What the screens the program's windows may go to have in common for drawing.
#pragma once

#include <QtGlobal>

namespace screens {

// The highest device pixel ratio among the screens, at least 1: a picture
// decoded for it is sharp on whichever screen its window is shown.
qreal sharpestPixelRatio();

}  // namespace screens
