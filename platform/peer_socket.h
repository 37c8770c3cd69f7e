// Whether a peer at a socket address answers a first message in time.
#pragma once

#include <QByteArray>

#include <chrono>

namespace peer_socket {

// How long a start-up check waits for a peer: a live one answers in
// milliseconds, and the user waits no longer than this for one that does not.
inline constexpr std::chrono::seconds Patience{3};

enum class Answer {
    Answered,     // it wrote something back, or closed the connection
    Silent,       // it took the connection and said nothing until the deadline
    Unreachable,  // nothing listens there, or the address is not one of these
};

// Connects to a Unix socket at a path or, starting with '@', in the abstract
// namespace, or to a TCP host and port; sends `hello` and waits for the
// first byte of an answer.
Answer unixSocket(const QByteArray& path, const QByteArray& hello,
                  std::chrono::milliseconds within);
Answer tcp(const QByteArray& host, const QByteArray& port, const QByteArray& hello,
           std::chrono::milliseconds within);

}  // namespace peer_socket
