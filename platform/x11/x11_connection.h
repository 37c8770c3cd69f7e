// Whether the application's connection to the X server has broken.
#pragma once

namespace x11_connection {

// True once the connection Qt's X11 platform plugin holds has failed (the
// server went away, or it dropped the program). Qt finds out only when it
// next reads its events; until then other calls into it warn about their
// own failures, which are this one. False on other platforms and once the
// application object is being taken down.
bool broken();

}  // namespace x11_connection
