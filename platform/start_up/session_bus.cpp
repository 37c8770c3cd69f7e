// Names the user's session bus socket in DBUS_SESSION_BUS_ADDRESS when nothing else does.
#include "platform/start_up/session_bus.h"

#include <QByteArray>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace session_bus {
namespace {

// A D-Bus address value escapes every byte outside a small safe set as %XX.
// ASCII's letters and digits, whatever the locale says a letter is.
bool isSafeInAddress(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c != '\0' && std::strchr("-_/.\\*", c) != nullptr);
}

QByteArray escapedForDBus(const QByteArray& value) {
    QByteArray escaped;
    for (const char c : value) {
        if (isSafeInAddress(c)) {
            escaped += c;
        } else {
            escaped +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        }
    }
    return escaped;
}

}  // namespace

void useOnlyTheUsers() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // Where libdbus itself looks first; it would then fall back on starting a bus.
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtime = "/run/user/" + QByteArray::number(getuid());
    }
    const QByteArray address = "unix:path=" + escapedForDBus(runtime + "/bus");
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
}

}  // namespace session_bus
