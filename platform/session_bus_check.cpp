// Starts the D-Bus authentication at each address ("unix:path=...",
// "unix:abstract=...", "tcp:host=...,port=...", separated by ';'); a live bus
// answers its first line at once.
#include "platform/session_bus_check.h"

#include <QByteArray>
#include <QList>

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

QString dropSilent(std::chrono::milliseconds within) {
    const QByteArray addresses = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (addresses.isEmpty()) {
        return {};
    }
    const QByteArray hello =
        QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(getuid()).toHex() + "\r\n";
    bool silent = false;
    // One wait for all of them together.
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (const QByteArray& address : addresses.split(';')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const qsizetype colon = address.indexOf(':');
        const QByteArray transport = address.left(colon);
        const QByteArray pairs = address.mid(colon + 1);
        peer_socket::Answer answer = peer_socket::Answer::Unreachable;
        if (transport == "unix" && !valueOf(pairs, "path").isEmpty()) {
            answer = peer_socket::unixSocket(valueOf(pairs, "path"), hello, left);
        } else if (transport == "unix" && !valueOf(pairs, "abstract").isEmpty()) {
            answer = peer_socket::unixSocket('@' + valueOf(pairs, "abstract"), hello, left);
        } else if (transport == "tcp") {
            answer = peer_socket::tcp(valueOf(pairs, "host"), valueOf(pairs, "port"), hello, left);
        } else if (colon > 0) {
            return {};  // a transport this does not know: left to libdbus
        }
        if (answer == peer_socket::Answer::Answered) {
            return {};
        }
        silent = silent || answer == peer_socket::Answer::Silent;
    }
    if (!silent) {
        return {};  // libdbus finds no one there at once
    }
    // An address libdbus refuses at once, without starting a bus of its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return QStringLiteral("the session bus (%1) did not answer within %2 s; going on without it")
        .arg(QString::fromLocal8Bit(addresses))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(within).count());
}

}  // namespace session_bus_check
