// A minimal D-Bus client: EXTERNAL authentication, Hello, one call, and the
// messages read until the one that replies to it.
#include "platform/peers/bus_call.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/peers/session_bus_check.h"

namespace bus_call {
namespace {

// Counts from the start of the buffer, so the buffer itself has to start on such a boundary in the
// finished message. With 13 bytes and an alignment of 8 it adds three zeros.
void padTo(QByteArray& message, qsizetype alignment) {
    while (message.size() % alignment != 0) {
        message.append('\0');
    }
}

// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void appendUint32(QByteArray& message, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8) {
        message.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Needs four bytes from `at` on. The cast keeps a byte of 0x80 or more from being extended with
// its sign into the higher bits.
quint32 uint32At(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

int millisecondsLeft(peer_socket::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - peer_socket::Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A connection that is closed when it goes.
class Socket {
  public:
    // A connect still in progress counts as open. Whether the peer took it shows only in the first
    // send(), which waits for the socket to become writable.
    explicit Socket(const peer_socket::Request& at)
        : fd_(socket(at.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        if (fd_ >= 0 &&
            connect(fd_, reinterpret_cast<const sockaddr*>(&at.address), at.length) != 0 &&
            errno != EINPROGRESS) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool open() const { return fd_ >= 0; }

    bool send(const QByteArray& bytes, peer_socket::Clock::time_point deadline) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            if (!wait(POLLOUT, deadline)) {
                return false;
            }
            const ssize_t now = ::send(fd_, bytes.constData() + sent,
                                       static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (now < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            }
            // A send may take only part of the bytes. An interrupted or refused-for-now one
            // returns -1, counted here as nothing sent, and the loop waits again until the
            // deadline.
            sent += std::max<ssize_t>(now, 0);
        }
        return true;
    }

    // Appends what the peer wrote next to `into`; false at the deadline or
    // when the peer closed the connection.
    bool receive(QByteArray& into, peer_socket::Clock::time_point deadline) {
        if (!wait(POLLIN, deadline)) {
            return false;
        }
        char bytes[4096];
        const ssize_t got = recv(fd_, bytes, sizeof bytes, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            // Nothing was read, but the connection stands: callers loop, and look at their
            // unchanged bytes again before the next wait.
            return true;
        }
        if (got <= 0) {
            return false;
        }
        into.append(bytes, got);
        return true;
    }

  private:
    bool wait(short events, peer_socket::Clock::time_point deadline) {
        pollfd watched{fd_, events, 0};
        int ready = 0;
        do {
            ready = poll(&watched, 1, millisecondsLeft(deadline));
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    }

    int fd_;
};

// The reply to `serial` among the messages at the start of `bytes`, taking
// those it has read off; nothing while it has not come.
std::optional<Reply> replyTo(quint32 serial, QByteArray& bytes) {
    // Twelve fixed bytes and the four that hold the length of the header fields.
    constexpr qsizetype FixedHeader = 16;
    while (bytes.size() >= FixedHeader) {
        if (bytes.at(0) != 'l') {
            return Reply{true, {}};  // the program asks little-endian, and gets it
        }
        const quint32 bodyLength = uint32At(bytes, 4);
        const quint32 fieldsLength = uint32At(bytes, 12);
        // The body starts at the next multiple of 8 after the fields: with 61 bytes of them, 16 +
        // 61 = 77 becomes 80.
        const qsizetype bodyStart = (FixedHeader + fieldsLength + 7) / 8 * 8;
        const qsizetype total = bodyStart + bodyLength;
        // Only part of the message is here. It stays in `bytes`, for the caller to append the rest
        // and ask again.
        if (bytes.size() < total) {
            return std::nullopt;
        }
        const char type = bytes.at(1);
        // Header field 5 is the serial a reply answers, an 'u'.
        for (qsizetype at = FixedHeader; at + 8 <= FixedHeader + fieldsLength;) {
            const char code = bytes.at(at);
            const auto signatureLength = static_cast<unsigned char>(bytes.at(at + 1));
            const char fieldType = bytes.at(at + 2);
            // A field is its code, its signature (length, text, zero byte) and its value. For a
            // field at 16 with a one-letter signature the value starts at 20, already on the
            // 4-byte boundary that numbers and strings need.
            qsizetype value = at + 2 + signatureLength + 1;
            if (fieldType == 'u' || fieldType == 's' || fieldType == 'o') {
                value = (value + 3) / 4 * 4;
            }
            qsizetype next = value;
            if (fieldType == 'u') {
                // Type 2 is a method return and 3 an error. Signals and the reply to Hello, which
                // answers another serial, fail this test and are taken off below.
                if (code == 5 && (type == 2 || type == 3) && uint32At(bytes, value) == serial) {
                    return Reply{type == 3, bytes.mid(bodyStart, bodyLength)};
                }
                next = value + 4;
            } else if (fieldType == 's' || fieldType == 'o') {
                next = value + 4 + uint32At(bytes, value) + 1;
            } else if (fieldType == 'g') {
                // A signature's length is a single byte, without alignment; the 2 covers that byte
                // and the closing zero.
                next = value + static_cast<unsigned char>(bytes.at(value)) + 2;
            } else {
                break;
            }
            // Each field starts on a multiple of 8.
            at = (next + 7) / 8 * 8;
        }
        bytes.remove(0, total);
    }
    return std::nullopt;
}

}  // namespace

QByteArray methodCall(quint32 serial, const char* destination, const char* path,
                      const char* interface, const char* member,
                      const QList<QByteArray>& arguments) {
    QByteArray body;
    for (const QByteArray& argument : arguments) {
        // Each string is its length without the closing zero, the text, and the zero. "ab" takes 4
        // + 2 + 1 = 7 bytes, so the next argument is padded to start at 8.
        padTo(body, 4);
        appendUint32(body, static_cast<quint32>(argument.size()));
        body.append(argument).append('\0');
    }
    // Little-endian, method call, no flags, protocol version 1. The size is given because the
    // literal holds a zero byte, at which the text would otherwise end.
    QByteArray message("l\1\0\1", 4);
    appendUint32(message, static_cast<quint32>(body.size()));
    appendUint32(message, serial);
    appendUint32(message, 0);  // the header fields' length, set below
    struct Field {
        char code;
        char type;
        const char* value;
    };
    for (const Field& field : {Field{1, 'o', path}, Field{6, 's', destination},
                               Field{2, 's', interface}, Field{3, 's', member}}) {
        padTo(message, 8);
        message.append(field.code).append('\1').append(field.type).append('\0');
        const QByteArray value(field.value);
        appendUint32(message, static_cast<quint32>(value.size()));
        message.append(value).append('\0');
    }
    // Field 8 gives the body's types, one 's' for each argument: "ss" for two. A call without a
    // body goes without it.
    if (!arguments.isEmpty()) {
        padTo(message, 8);
        const QByteArray signature(arguments.size(), 's');
        message.append('\x08').append('\1').append('g').append('\0');
        message.append(static_cast<char>(signature.size())).append(signature).append('\0');
    }
    // Taken before the last padding, which D-Bus does not count in the fields' length. The body
    // needs that padding all the same, to start on a multiple of 8.
    const auto fieldsLength = static_cast<quint32>(message.size() - 16);
    for (int i = 0; i < 4; ++i) {
        message[12 + i] = static_cast<char>((fieldsLength >> (8 * i)) & 0xFF);
    }
    padTo(message, 8);
    return message + body;
}

std::optional<Reply> call(const QByteArray& addresses, const char* destination, const char* path,
                          const char* interface, const char* member,
                          peer_socket::Clock::time_point deadline,
                          const QList<QByteArray>& arguments) {
    const auto requests = session_bus_check::requests(addresses);
    if (!requests) {
        return std::nullopt;
    }
    // The next address is tried only while none has taken the opening bytes. After that, this
    // bus's answer or silence decides the result.
    for (const peer_socket::Request& request : *requests) {
        if (request.length == 0) {
            continue;
        }
        Socket bus(request);
        if (!bus.open() || !bus.send(request.hello, deadline)) {
            continue;
        }
        QByteArray heard;
        // The answer to the authentication is a line of text and may come in pieces.
        while (!heard.contains("\r\n")) {
            if (!bus.receive(heard, deadline)) {
                return std::nullopt;
            }
        }
        if (!heard.startsWith(request.letIn)) {
            // A refusal is an answer, so it is told apart from the empty result that stands for no
            // reply in time.
            return Reply{true, {}};
        }
        constexpr quint32 Serial = 2;  // Hello is 1
        if (!bus.send(
                request.then + methodCall(Serial, destination, path, interface, member, arguments),
                deadline)) {
            return std::nullopt;
        }
        // replyTo() needs the bytes to start at a message, so the authentication line goes first.
        heard.clear();
        for (;;) {
            // One read may bring several messages or a piece of one, so all that has been gathered
            // is searched before each new wait.
            if (std::optional<Reply> reply = replyTo(Serial, heard)) {
                return reply;
            }
            if (!bus.receive(heard, deadline)) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

QByteArray firstString(const QByteArray& body) {
    if (body.size() < 4) {
        return {};
    }
    // mid() stops at the end of the body when the length claims more.
    return body.mid(4, uint32At(body, 0));
}

bool isTrueVariant(const QByteArray& body) {
    // The variant's signature takes three bytes: length 1, 'b' and a zero. One byte of padding
    // follows, and the boolean is a 32-bit number at 4, which makes 8 bytes in all.
    return body.size() >= 8 && body.startsWith(QByteArray("\1b\0", 3)) && uint32At(body, 4) == 1;
}

}  // namespace bus_call
