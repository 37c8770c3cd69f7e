// Reads RLIMIT_AS, the limit `ulimit -v` sets.
#include "platform/start_up/address_space_limit.h"

#include <sys/resource.h>

namespace address_space_limit {

// Looks at the soft limit only; one that cannot be read passes like an unlimited one.
QString check() {
    rlimit limit{};
    // rlim_cur is in bytes, so 655360 KiB becomes 671088640, and a limit of exactly that passes.
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= rlim_t(MinimumKiB) * 1024) {
        return {};
    }
    return QStringLiteral(
               "only %1 KiB of address space may be mapped (ulimit -v), and it needs %2 KiB")
        .arg(qulonglong(limit.rlim_cur / 1024))
        .arg(MinimumKiB);
}

}  // namespace address_space_limit
