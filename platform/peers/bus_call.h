// One D-Bus method call on a connection of its own, within a deadline:
// for asking a bus's peers before Qt's own calls, which wait 25 s for each.
#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>

#include "platform/peers/peer_socket.h"

namespace bus_call {

// A method call in D-Bus's wire format, little-endian, its arguments all
// strings.
QByteArray methodCall(quint32 serial, const char* destination, const char* path,
                      const char* interface, const char* member,
                      const QList<QByteArray>& arguments = {});

struct Reply {
    bool error = false;  // an error reply, or the bus refused the program
    QByteArray body;     // the reply's arguments as sent
};

// Connects to the first bus in `addresses` (D-Bus's form, as in
// DBUS_SESSION_BUS_ADDRESS) that takes the connection, authenticates, says
// Hello and calls `member`. Nothing when no reply came by `deadline`.
std::optional<Reply> call(const QByteArray& addresses, const char* destination, const char* path,
                          const char* interface, const char* member,
                          peer_socket::Clock::time_point deadline,
                          const QList<QByteArray>& arguments = {});

// The string a reply's body starts with, as D-Bus's 's' lays it out.
QByteArray firstString(const QByteArray& body);
// Whether a reply's body is a variant holding true ('v' of 'b').
bool isTrueVariant(const QByteArray& body);

}  // namespace bus_call
