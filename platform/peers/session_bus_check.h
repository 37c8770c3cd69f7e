// Whether the session bus answers before Qt and GTK wait on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/peers/peer_socket.h"

namespace session_bus_check {

// Qt's accessibility bridge connects to the session bus while the main
// window is built, and libdbus waits for the bus's answer without a limit.
// These are the Unix and TCP addresses in `addresses`, given in
// DBUS_SESSION_BUS_ADDRESS's form, each as a request for peer_socket::ask;
// none when one of them is of a kind left to libdbus.
std::optional<std::vector<peer_socket::Request>> requests(const QByteArray& addresses);

// Given the answers to those requests, after waiting `waited`: when they
// are silent (peer_socket::isSilent), points the program at no bus at all,
// so that it runs as without one, and returns the warning to give; empty
// otherwise.
QString dropIfSilent(const QByteArray& addresses, const std::vector<peer_socket::Answer>& answers,
                     std::chrono::milliseconds waited);

}  // namespace session_bus_check
