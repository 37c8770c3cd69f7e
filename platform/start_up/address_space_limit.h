// Whether the program may map as much memory as it needs.
#pragma once

#include <QString>

namespace address_space_limit {

// What the program maps, not what it uses: the libraries, an 8 MiB stack
// for each of Qt's threads and the C library's 64 MiB arena for each thread
// that allocates, as far as the limit leaves room. Under a limit it takes
// what fits, so it starts at limits far below its unlimited peak (660 MB on
// X11, 750 MB under GTK's theme), but not reliably: a thread, an image or an
// X11 shared-memory segment then fails at a moment that changes from run to
// run, and starts failed at limits here and there up to 525 MB (none at
// 530 MB and above, 10 to 20 starts at each of limits 10 to 25 MB apart,
// on X11 with and without GTK's theme and on weston). This is that with a
// margin.
inline constexpr long MinimumKiB = 640 * 1024;

// Returns why the program cannot run when the address space is limited
// (ulimit -v) below MinimumKiB; empty otherwise. The limit is the user's
// cap on memory, so it is not raised.
QString check();

}  // namespace address_space_limit
