// Authenticates at each address ("unix:path=...", "unix:abstract=...",
// "tcp:host=...,port=...", separated by ';') and says Hello; a live bus
// answers both at once.
#include "platform/peers/session_bus_check.h"

#include <QList>

#include "platform/peers/bus_call.h"

#include <unistd.h>

#include <cstdlib>

namespace session_bus_check {
namespace {

// The value of `key` in one address's key=value pairs, %XX escapes undone.
QByteArray valueOf(const QByteArray& pairs, const QByteArray& key) {
    for (const QByteArray& pair : pairs.split(',')) {
        if (pair.startsWith(key + '=')) {
            return QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
        }
    }
    return {};
}

}  // namespace

std::optional<std::vector<peer_socket::Request>> requests(const QByteArray& addresses) {
    std::vector<peer_socket::Request> requests;
    if (addresses.isEmpty()) {
        return requests;
    }
    const QByteArray hello =
        QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(getuid()).toHex() + "\r\n";
    // A bus may take the authentication and then say nothing (a daemon
    // that hangs once it has let a client in): the answer that counts is
    // the one to Hello.
    const QByteArray letIn("OK ");
    const QByteArray then =
        "BEGIN\r\n" + bus_call::methodCall(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "Hello");
    for (const QByteArray& address : addresses.split(';')) {
        const qsizetype colon = address.indexOf(':');
        const QByteArray transport = address.left(colon);
        const QByteArray pairs = address.mid(colon + 1);
        if (transport == "unix" && !valueOf(pairs, "path").isEmpty()) {
            requests.push_back(peer_socket::unixSocket(valueOf(pairs, "path"), hello));
        } else if (transport == "unix" && !valueOf(pairs, "abstract").isEmpty()) {
            requests.push_back(peer_socket::unixSocket('@' + valueOf(pairs, "abstract"), hello));
        } else if (transport == "tcp") {
            requests.push_back(
                peer_socket::tcp(valueOf(pairs, "host"), valueOf(pairs, "port"), hello));
        } else if (colon > 0) {
            return std::nullopt;  // a transport this does not know: left to libdbus
        } else {
            requests.emplace_back();  // not an address: unreachable
        }
    }
    for (peer_socket::Request& request : requests) {
        request.letIn = letIn;
        request.then = then;
    }
    return requests;
}

QString dropIfSilent(const QByteArray& addresses, const std::vector<peer_socket::Answer>& answers,
                     std::chrono::milliseconds waited) {
    if (!peer_socket::isSilent(answers)) {
        return {};  // a bus answered, or libdbus finds no one there at once
    }
    // An address libdbus refuses at once, without starting a bus of its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return QStringLiteral("the session bus (%1) did not answer within %2 s; going on without it")
        .arg(QString::fromLocal8Bit(addresses))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

}  // namespace session_bus_check
