// Whether the program may map as much memory as it needs.
#pragma once

#include <QString>

namespace address_space_limit {

// What the program maps, not what it uses: the libraries, an 8 MiB stack
// for each of Qt's threads and the C library's 64 MiB arena for each thread
// that allocates. Its peak was 600 MB on X11 and 790 MB under GTK's theme;
// below that a thread fails to start at a moment that changes from run to
// run.
inline constexpr long MinimumKiB = 1024 * 1024;

// Returns why the program cannot run when the address space is limited
// (ulimit -v) below MinimumKiB; empty otherwise. The limit is the user's
// cap on memory, so it is not raised.
QString check();

}  // namespace address_space_limit
