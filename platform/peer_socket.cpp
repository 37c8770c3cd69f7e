// Non-blocking connects and one poll(), so that no step waits past the deadline.
#include "platform/peer_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace peer_socket {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up, so that 0.4 ms left gives 1 and poll() does not return just before the deadline.
// Past the deadline it gives 0, at which poll() returns at once; a negative number would make it
// wait without limit.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    int ready;
    // A signal ends poll() with EINTR. The time left is worked out anew for each try, so that
    // signals cannot stretch the wait.
    do {
        ready = poll(&watched, 1, millisecondsLeft(deadline));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Talks to the peer on a connecting non-blocking socket, then closes it.
Answer converse(int fd, const sockaddr* address, socklen_t length, const QByteArray& hello,
                Clock::time_point deadline) {
    if (connect(fd, address, length) != 0) {
        if (errno != EINPROGRESS) {
            return Answer::Unreachable;
        }
        // The connect is still under way. The socket turns writable when it ends either way, and
        // SO_ERROR then tells a connection from a refusal.
        int error = 0;
        socklen_t size = sizeof error;
        if (!waitFor(fd, POLLOUT, deadline)) {
            return Answer::Silent;
        }
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            return Answer::Unreachable;
        }
    }
    if (send(fd, hello.constData(), static_cast<size_t>(hello.size()), MSG_NOSIGNAL) !=
        hello.size()) {
        return Answer::Answered;  // it closed at once: not a wait
    }
    // A connection the peer has closed is readable too, so it counts as answered; no byte is read
    // to tell the two apart.
    return waitFor(fd, POLLIN, deadline) ? Answer::Answered : Answer::Silent;
}

Answer closing(int fd, Answer answer) {
    close(fd);
    return answer;
}

}  // namespace

Answer unixSocket(const QByteArray& path, const QByteArray& hello,
                  std::chrono::milliseconds within) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since the address keeps a zero byte after it.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) {
        return Answer::Unreachable;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    socklen_t length = sizeof address;
    // An abstract name starts with a zero byte in place of the '@' and ends where the length says.
    // With the whole structure's length, the zeros behind the name would belong to it and match no
    // listener.
    if (path.startsWith('@')) {
        address.sun_path[0] = '\0';
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Answer::Unreachable;
    }
    return closing(fd, converse(fd, reinterpret_cast<const sockaddr*>(&address), length, hello,
                                Clock::now() + within));
}

Answer tcp(const QByteArray& host, const QByteArray& port, const QByteArray& hello,
           std::chrono::milliseconds within) {
    // Numeric only: a name would need a resolver, which may itself wait.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray numericHost = host == "localhost" || host.isEmpty() ? "127.0.0.1" : host;
    if (getaddrinfo(numericHost.constData(), port.constData(), &hints, &found) != 0) {
        return Answer::Unreachable;
    }
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    Answer answer = Answer::Unreachable;
    if (fd >= 0) {
        answer = closing(
            fd, converse(fd, found->ai_addr, found->ai_addrlen, hello, Clock::now() + within));
    }
    // Freed only after the conversation, since ai_addr points into this list.
    freeaddrinfo(found);
    return answer;
}

}  // namespace peer_socket
