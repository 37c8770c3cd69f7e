// On Wayland, title bars drawn by the program with only the buttons a window's flags offer.
#pragma once

namespace title_bar {

// Call before the application object exists. Where the compositor leaves
// the title bars to the client (mutter, weston, cage), Qt 6.4 draws one
// with minimise, maximise and close on every window, whatever its flags
// say: a fixed-size window offers maximise, and a dialog minimise. This
// picks the program's own title bar instead, a plugin in the program's
// plugin folder, which draws only the buttons the window's flags ask for,
// and maximise only on a window that can grow. Left to Qt's own: a title
// bar the user chose with QT_WAYLAND_DECORATION, a Qt other than the one
// the program was built with, and a program without its plugin folder.
void drawOwn();

// The title bar's name as QT_WAYLAND_DECORATION gives it.
inline constexpr char DecorationName[] = "buttons-that-act";

}  // namespace title_bar
