// One ReadAll on a connection of its own, waited for within a bound.
#include "platform/appearance/portal_at_start.h"

#include <QDBusConnection>
#include <QDBusPendingCall>

#include "platform/appearance/portal_reply.h"

namespace portal_at_start {

std::optional<portal_values::Namespaces> read(std::chrono::milliseconds patience) {
    // With no address set, libdbus could try to launch a bus itself; returning here avoids that.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return std::nullopt;
    }
    const QString name = QStringLiteral("portal-at-start");
    std::optional<portal_values::Namespaces> result;
    {
        // The inner scope drops this handle before disconnectFromBus(), because a connection stays
        // open while a QDBusConnection still refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            QDBusPendingCall call =
                bus.asyncCall(portal_reply::readAllCall(), static_cast<int>(patience.count()));
            // Blocks without needing an event loop. The timeout given to asyncCall() ends the
            // wait, and the reply is then an error message.
            call.waitForFinished();
            result = portal_reply::namespacesIn(call.reply());
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return result;
}

}  // namespace portal_at_start
