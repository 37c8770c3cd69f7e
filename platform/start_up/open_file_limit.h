// Enough file descriptors for a Qt program, checked before it opens any.
#pragma once

#include <QString>

namespace open_file_limit {

// A Qt Widgets program needs this many files open at once with room to spare
// (fonts, the display connection, the event loop's wake-up pipes, D-Bus).
inline constexpr long MinimumOpenFiles = 64;

// Raises the soft limit on open files towards the hard one, which any process
// may do. Returns why the program cannot run when even that leaves fewer
// than MinimumOpenFiles; empty otherwise.
QString ensure();

}  // namespace open_file_limit
