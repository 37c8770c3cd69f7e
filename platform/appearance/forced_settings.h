// What the user forces for this one program, over whatever the desktop says.
#pragma once

#include "platform/appearance/appearance.h"

namespace forced_settings {

// GTK_THEME ("name" or "name:variant") sets the scheme and the contrast;
// a style chosen by QT_STYLE_OVERRIDE or -style keeps that style's own
// colours; QT_FONT_DPI sets the text size itself, so the desktop's font
// size does not grow the layout on top of it. (QT_SCALE_FACTOR is the
// screen's: the desktop's text size multiplies it, see text_scale.)
appearance::Settings read(int argc, char** argv);

}  // namespace forced_settings
