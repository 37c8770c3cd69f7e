// Whether the program may map as much memory as it needs.
#pragma once

#include <QString>

namespace address_space_limit {

// The program maps far more than it uses (the libraries, an 8 MiB stack for
// each of Qt's threads, the C library's 64 MiB arena for each thread that
// allocates) and takes what fits under a limit, but below this a thread, an
// image or an X11 shared-memory segment fails at random: this is the lowest
// limit at which it was seen to start every time, with a margin.
inline constexpr long MinimumKiB = 640 * 1024;

// Returns why the program cannot run when the address space is limited
// (ulimit -v) below MinimumKiB; empty otherwise. The limit is the user's
// cap on memory, so it is not raised.
QString check();

}  // namespace address_space_limit
