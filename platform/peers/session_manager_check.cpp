// Sends an ICE ByteOrder message to each of SESSION_MANAGER's addresses
// ("local/host:/path", "unix/host:/path", "tcp/host:port", separated by ','); a
// live manager sends its own at once.
#include "platform/peers/session_manager_check.h"

#include <QList>

#include <cstdlib>

namespace session_manager_check {

std::vector<peer_socket::Request> requests(const QByteArray& addresses) {
    std::vector<peer_socket::Request> requests;
    if (addresses.isEmpty()) {
        return requests;
    }
    // Major opcode 0, ByteOrder (1), least significant byte first, no data.
    const QByteArray byteOrder("\x00\x01\x00\x00\x00\x00\x00\x00", 8);
    for (const QByteArray& address : addresses.split(',')) {
        const qsizetype slash = address.indexOf('/');
        const qsizetype colon = address.indexOf(':', slash + 1);
        const QByteArray transport = address.left(slash);
        const QByteArray host = address.mid(slash + 1, colon - slash - 1);
        const QByteArray where = address.mid(colon + 1);
        if (slash < 0 || colon < 0) {
            requests.emplace_back();  // not an address: unreachable
        } else if (transport == "local" || transport == "unix") {
            requests.push_back(peer_socket::unixSocket(where, byteOrder));
        } else if (transport == "tcp") {
            requests.push_back(peer_socket::tcp(host, where, byteOrder));
        } else {
            requests.emplace_back();
        }
    }
    return requests;
}

QString dropIfSilent(const QByteArray& addresses, const std::vector<peer_socket::Answer>& answers,
                     std::chrono::milliseconds waited) {
    if (!peer_socket::isSilent(answers)) {
        return {};  // a manager answered, or Qt finds no one there at once and says so itself
    }
    unsetenv("SESSION_MANAGER");
    return QStringLiteral(
               "the session manager (SESSION_MANAGER=%1) did not answer within %2 s; "
               "going on without session management")
        .arg(QString::fromLocal8Bit(addresses))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

}  // namespace session_manager_check
