// On Wayland, windows drawn by the raster engine into shared memory, without starting EGL.
#pragma once

#include <QString>
#include <QtGlobal>

namespace wayland_buffers {

// Call before the application object exists. Qt 6.4's Wayland plugin draws
// a raster window into shared-memory buffers, but it decides whether it may
// draw title bars by asking its buffer integration, and its only one starts
// EGL to answer, loading Mesa's driver and LLVM at a large cost in start-up
// time and memory. This picks the program's own integration instead, a
// plugin in the program's plugin folder: it answers that title bars may be
// drawn and starts nothing. Every window of the program is raster, so nothing else
// changes, on a GPU machine neither. Left to Qt's own: a buffer integration
// the user chose, OpenGL-drawn widgets asked for with QT_WIDGETS_RHI, a
// program without its plugin folder, and a Qt other than the one the program
// was built with, whose Wayland plugin's private classes may differ: for
// that one, where Wayland may be used, it returns a warning to print
// (otherwise nothing). `runningQt` is the version of the Qt libraries loaded.
QString drawWithoutEgl(const char* runningQt = qVersion());

// The integration's name as QT_WAYLAND_CLIENT_BUFFER_INTEGRATION gives it.
inline constexpr char IntegrationName[] = "shared-memory-only";

}  // namespace wayland_buffers
