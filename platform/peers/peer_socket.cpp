// Non-blocking connects and one poll() over all of them, so that no peer
// waits on another and none past the deadline.
#include "platform/peers/peer_socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace peer_socket {
namespace {

// Rounds up, so with 0.4 ms left poll() gets 1 and sleeps instead of getting 0 and spinning. A
// deadline already past gives 0, since poll() takes a negative timeout as no limit at all.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Where one request stands.
struct Conversation {
    int fd = -1;  // open while the answer is still to come
    // Decides what ask() polls for: writability until the connect has finished, readability after
    // it.
    bool connected = false;
    bool letIn = false;  // the peer let it in and `then` was sent
    QByteArray firstLine;
    // The value that stands when start() returns without a socket; otherwise end() sets it.
    Answer answer = Answer::Unreachable;
};

// Longer first lines than this answer, whatever they say.
constexpr qsizetype LongestFirstLine = 256;

// Settles the answer for good: with fd back at -1, ask() leaves the conversation out of its next
// poll(), and the descriptor is not closed twice. Call it only while fd is open.
void end(Conversation& conversation, Answer answer) {
    close(conversation.fd);
    conversation.fd = -1;
    conversation.answer = answer;
}

// Sends the hello on a connected socket; a peer that closed at once has
// answered, as far as waiting goes.
void greet(Conversation& conversation, const QByteArray& hello) {
    conversation.connected = true;
    // MSG_NOSIGNAL turns a send to a closed peer into an error here; without it SIGPIPE would by
    // default end the program.
    if (send(conversation.fd, hello.constData(), static_cast<size_t>(hello.size()), MSG_NOSIGNAL) !=
        hello.size()) {
        end(conversation, Answer::Answered);
    }
}

// Reads what the peer wrote, on a connected socket: the answer, or the
// first line of a peer that has to let the client in first.
void hear(Conversation& conversation, const Request& request) {
    // When no further message is due, being readable is enough: data and a hang-up both count, so
    // nothing is read.
    if (request.then.isEmpty() || conversation.letIn) {
        end(conversation, Answer::Answered);
        return;
    }
    char bytes[LongestFirstLine];
    const ssize_t got = recv(conversation.fd, bytes, sizeof bytes, 0);
    // Being woken does not guarantee data; the conversation stays open and ask() polls it again.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got <= 0) {
        end(conversation, Answer::Answered);  // it closed the connection
        return;
    }
    // The line may come in pieces, so it is kept between calls. "OK 12" returns to wait for more;
    // "34\r\n" then completes it at 9 bytes.
    conversation.firstLine.append(bytes, got);
    if (!conversation.firstLine.contains("\r\n") &&
        conversation.firstLine.size() < LongestFirstLine) {
        return;
    }
    if (!conversation.firstLine.startsWith(request.letIn)) {
        end(conversation, Answer::Answered);
        return;
    }
    conversation.letIn = true;
    greet(conversation, request.then);
}

Conversation start(const Request& request) {
    Conversation conversation;
    // No socket is opened, but the conversation still takes its place, so that answers line up
    // with requests.
    if (request.length == 0) {
        return conversation;
    }
    conversation.fd =
        socket(request.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (conversation.fd < 0) {
        return conversation;
    }
    // A connect that finishes at once is greeted here. EINPROGRESS leaves the socket open and
    // unconnected, for ask() to finish once poll() reports it.
    if (connect(conversation.fd, reinterpret_cast<const sockaddr*>(&request.address),
                request.length) == 0) {
        greet(conversation, request.hello);
    } else if (errno != EINPROGRESS) {
        end(conversation, Answer::Unreachable);
    }
    return conversation;
}

}  // namespace

Request unixSocket(const QByteArray& path, const QByteArray& hello) {
    Request request;
    request.hello = hello;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The length stays 0 on this return, which start() takes as unreachable. With `>=`, a path
    // that fits leaves at least one byte of the zeroed sun_path as its terminator.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) {
        return request;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    socklen_t length = sizeof address;
    // An abstract name starts with a zero byte and runs to the given length, so trailing zeros
    // would become part of it. "@bus" therefore counts 4 bytes past the offset of sun_path: the
    // zero and three letters.
    if (path.startsWith('@')) {
        address.sun_path[0] = '\0';
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    }
    std::memcpy(&request.address, &address, sizeof address);
    request.length = length;
    return request;
}

Request tcp(const QByteArray& host, const QByteArray& port, const QByteArray& hello) {
    Request request;
    request.hello = hello;
    // Numeric only: a name would need a resolver, which may itself wait.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // AI_NUMERICHOST would reject "localhost", so it is replaced by its number first.
    const QByteArray numericHost = host == "localhost" || host.isEmpty() ? "127.0.0.1" : host;
    if (getaddrinfo(numericHost.constData(), port.constData(), &hints, &found) != 0) {
        return request;
    }
    if (found->ai_addrlen <= sizeof request.address) {
        std::memcpy(&request.address, found->ai_addr, found->ai_addrlen);
        request.length = found->ai_addrlen;
    }
    freeaddrinfo(found);
    return request;
}

std::vector<Answer> ask(const std::vector<Request>& requests, Clock::time_point deadline) {
    std::vector<Conversation> conversations;
    conversations.reserve(requests.size());
    for (const Request& request : requests) {
        conversations.push_back(start(request));
    }
    for (;;) {
        // Rebuilt each round, as conversations end and change what they wait for. watchedFor leads
        // back to them: once conversation 0 has ended, watched[0] may belong to conversation 1.
        std::vector<pollfd> watched;
        std::vector<std::size_t> watchedFor;
        for (std::size_t i = 0; i < conversations.size(); ++i) {
            if (conversations[i].fd >= 0) {
                const short events = conversations[i].connected ? POLLIN : POLLOUT;
                watched.push_back({conversations[i].fd, events, 0});
                watchedFor.push_back(i);
            }
        }
        if (watched.empty()) {
            break;
        }
        const int ready = poll(watched.data(), watched.size(), millisecondsLeft(deadline));
        // The time left is computed afresh on the next round, so signals cannot stretch the wait.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;  // the deadline
        }
        for (std::size_t w = 0; w < watched.size(); ++w) {
            Conversation& conversation = conversations[watchedFor[w]];
            // Tests for any event, because poll() also reports errors and hang-ups that were not
            // asked for.
            if (watched[w].revents == 0) {
                continue;
            }
            if (conversation.connected) {
                hear(conversation, requests[watchedFor[w]]);
                continue;
            }
            int error = 0;
            socklen_t size = sizeof error;
            // Writability says only that the connect is over; SO_ERROR tells whether it succeeded
            // or, for example, was refused.
            if (getsockopt(conversation.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
                error != 0) {
                end(conversation, Answer::Unreachable);
            } else {
                greet(conversation, requests[watchedFor[w]].hello);
            }
        }
    }
    std::vector<Answer> answers;
    answers.reserve(conversations.size());
    for (Conversation& conversation : conversations) {
        // Still open here means no answer came in time, whether the connect or the reply was
        // pending.
        if (conversation.fd >= 0) {
            end(conversation, Answer::Silent);
        }
        answers.push_back(conversation.answer);
    }
    return answers;
}

bool isSilent(const std::vector<Answer>& answers) {
    // Silent with Unreachable gives true; Silent with Answered gives false. An empty list, or one
    // wholly Unreachable, gives false as well.
    return std::none_of(answers.begin(), answers.end(),
                        [](Answer answer) { return answer == Answer::Answered; }) &&
           std::any_of(answers.begin(), answers.end(),
                       [](Answer answer) { return answer == Answer::Silent; });
}

}  // namespace peer_socket
