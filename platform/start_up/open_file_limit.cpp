// Raises the soft limit on open files, up to what select() can watch.
#include "platform/start_up/open_file_limit.h"

#include <sys/resource.h>
#include <sys/select.h>

#include <algorithm>

namespace open_file_limit {

QString ensure() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return {};
    }
    // No higher than select()'s bound: a library that still uses select()
    // cannot watch a descriptor past it.
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, FD_SETSIZE);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < rlim_t(MinimumOpenFiles)) {
        return QStringLiteral("only %1 files may be open at once (ulimit -n), and it needs %2")
            .arg(qulonglong(limit.rlim_cur))
            .arg(MinimumOpenFiles);
    }
    return {};
}

}  // namespace open_file_limit
