// Whether Qt can show windows at all, asked before the application object exists.
#pragma once

namespace display_check {

// True when a display is named (DISPLAY, WAYLAND_DISPLAY), a platform plugin
// is chosen (QT_QPA_PLATFORM), or the command line chose either, which the
// caller, who reads it, says. Without any of them Qt's X11 plugin aborts the
// process as the application object is made.
bool hasDisplay(bool chosenOnCommandLine);

}  // namespace display_check
