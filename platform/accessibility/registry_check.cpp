// Finds the accessibility bus as Qt does (AT_SPI_BUS_ADDRESS, else the
// session bus's org.a11y.Bus) and pings its registry.
#include "platform/accessibility/registry_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

#include "platform/peers/bus_call.h"

namespace registry_check {
namespace {

// Qt's bridge uses the accessibility bus only when one of these says so;
// an address given in AT_SPI_BUS_ADDRESS it always uses.
bool accessibilityOn(const QByteArray& session, peer_socket::Clock::time_point deadline) {
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        return true;
    }
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        const std::optional<bus_call::Reply> on = bus_call::call(
            session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
            deadline, {QByteArrayLiteral("org.a11y.Status"), QByteArray(property)});
        if (on && !on->error && bus_call::isTrueVariant(on->body)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString dropIfSilent(std::chrono::milliseconds within) {
    const auto deadline = peer_socket::Clock::now() + within;
    QByteArray address = qgetenv("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        if (session.isEmpty() || !accessibilityOn(session, deadline)) {
            return {};
        }
        const std::optional<bus_call::Reply> found = bus_call::call(
            session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", deadline);
        if (!found || found->error) {
            return {};  // no accessibility bus: Qt goes on without one at once
        }
        address = bus_call::firstString(found->body);
    }
    // An error, such as no registry at all, is an answer too.
    if (bus_call::call(address, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                       "org.freedesktop.DBus.Peer", "Ping", deadline)) {
        return {};
    }
    // An address both Qt and GTK's bridge fail to connect to at once.
    setenv("AT_SPI_BUS_ADDRESS", "disabled:", 1);
    return QStringLiteral(
               "the accessibility registry (on %1) did not answer within %2 s; going on without "
               "the screen reader's link")
        .arg(QString::fromLocal8Bit(address))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(within).count());
}

}  // namespace registry_check
