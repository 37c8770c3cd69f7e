#include "platform/wayland/end_without_teardown.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>

namespace end_without_teardown {

void onWayland(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace end_without_teardown
