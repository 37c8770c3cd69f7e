// Sends an ICE ByteOrder message to each of SESSION_MANAGER's addresses
// ("local/host:/path", "unix/host:/path", "tcp/host:port"); a live manager
// sends its own at once.
#include "platform/session_manager_check.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

namespace session_manager_check {

QString dropSilent(std::chrono::milliseconds within) {
    const QByteArray addresses = qgetenv("SESSION_MANAGER");
    if (addresses.isEmpty()) {
        return {};
    }
    // Major opcode 0, ByteOrder (1), least significant byte first, no data.
    const QByteArray byteOrder("\x00\x01\x00\x00\x00\x00\x00\x00", 8);
    bool silent = false;
    // One wait for all of them together.
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (const QByteArray& address : addresses.split(',')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const qsizetype slash = address.indexOf('/');
        const qsizetype colon = address.indexOf(':', slash + 1);
        if (slash < 0 || colon < 0) {
            continue;
        }
        const QByteArray transport = address.left(slash);
        const QByteArray host = address.mid(slash + 1, colon - slash - 1);
        const QByteArray where = address.mid(colon + 1);
        peer_socket::Answer answer = peer_socket::Answer::Unreachable;
        if (transport == "local" || transport == "unix") {
            answer = peer_socket::unixSocket(where, byteOrder, left);
        } else if (transport == "tcp") {
            answer = peer_socket::tcp(host, where, byteOrder, left);
        }
        if (answer == peer_socket::Answer::Answered) {
            return {};
        }
        silent = silent || answer == peer_socket::Answer::Silent;
    }
    if (!silent) {
        return {};  // Qt finds no one there at once, and says so itself
    }
    unsetenv("SESSION_MANAGER");
    return QStringLiteral(
               "the session manager (SESSION_MANAGER=%1) did not answer within %2 s; "
               "going on without session management")
        .arg(QString::fromLocal8Bit(addresses))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(within).count());
}

}  // namespace session_manager_check
