#include "platform/wayland/end_without_teardown.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace end_without_teardown {

void onWayland(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The leak check that the end of the process would make, now: what the
    // windows and Qt still hold is reachable, so only lost memory counts.
    __lsan_do_leak_check();
#endif
    _exit(status);
}

}  // namespace end_without_teardown
