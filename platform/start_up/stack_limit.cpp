// Checks and raises RLIMIT_STACK; the main thread's stack grows to the limit
// in force when it grows, so raising it here still counts.
#include "platform/start_up/stack_limit.h"

#include <pthread.h>
#include <sys/resource.h>

namespace stack_limit {

QString ensure() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) {
        return {};
    }
    constexpr rlim_t wanted = rlim_t(MinimumKiB) * 1024;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted &&
        (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted)) {
        limit.rlim_cur = wanted;
        if (setrlimit(RLIMIT_STACK, &limit) == 0) {
            // The C library sized new threads' stacks from the limit the
            // program started with.
            pthread_attr_t defaults;
            if (pthread_getattr_default_np(&defaults) == 0) {
                std::size_t size = 0;
                if (pthread_attr_getstacksize(&defaults, &size) == 0 && size < wanted) {
                    pthread_attr_setstacksize(&defaults, wanted);
                    pthread_setattr_default_np(&defaults);
                }
                pthread_attr_destroy(&defaults);
            }
        }
        getrlimit(RLIMIT_STACK, &limit);
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        return QStringLiteral("the stack may grow to only %1 KiB (ulimit -s), and it needs %2 KiB")
            .arg(qulonglong(limit.rlim_cur / 1024))
            .arg(MinimumKiB);
    }
    return {};
}

}  // namespace stack_limit
