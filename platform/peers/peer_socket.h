// Whether peers at socket addresses answer a first message in time, asked all at once.
#pragma once

#include <QByteArray>

#include <sys/socket.h>

#include <chrono>
#include <vector>

namespace peer_socket {

using Clock = std::chrono::steady_clock;

// How long the start-up checks wait for their peers, all together: a live
// one answers in milliseconds, and the user waits no longer than this for
// one that does not.
inline constexpr std::chrono::seconds Patience{3};

enum class Answer {
    Answered,     // it wrote something back, or closed the connection
    Silent,       // it took the connection and said nothing until the deadline
    Unreachable,  // nothing listens there, or the address is not one of these
};

// One peer to ask: where it listens, and the first message it is sent.
struct Request {
    sockaddr_storage address{};
    socklen_t length = 0;  // none: not an address these know, so Unreachable
    QByteArray hello;
    // For a peer that lets a client in before it serves it: when its first
    // line (up to "\r\n") starts with `letIn`, `then` is sent, and the
    // answer to that is the one that counts. Any other first line answers.
    QByteArray letIn;
    QByteArray then;
};

// A Unix socket at a path or, starting with '@', in the abstract namespace.
Request unixSocket(const QByteArray& path, const QByteArray& hello);
// A TCP host, by number or as "localhost", and port.
Request tcp(const QByteArray& host, const QByteArray& port, const QByteArray& hello);

// Connects to every peer at once, sends each its hello and waits for the
// first byte of each answer until `deadline`; one answer for each request,
// in their order. Nothing but these sockets is touched, so it may run on
// any thread.
std::vector<Answer> ask(const std::vector<Request>& requests, Clock::time_point deadline);

// True when none of the peers answered and one at least took the
// connection: the peer is there but does not answer.
bool isSilent(const std::vector<Answer>& answers);

}  // namespace peer_socket
