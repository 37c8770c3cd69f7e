// Whether the session bus answers before Qt and GTK wait on it.
#pragma once

#include <QString>

#include <chrono>

#include "platform/peer_socket.h"

namespace session_bus_check {

// Qt's accessibility bridge connects to the session bus while the main
// window is built, and libdbus waits for the bus's answer without a limit.
// When no Unix or TCP address in DBUS_SESSION_BUS_ADDRESS answers within
// `within`, and one at least took the connection, this points the program
// at no bus at all, so that it runs as without one, and returns the warning
// to give; empty otherwise.
QString dropSilent(std::chrono::milliseconds within = peer_socket::Patience);

}  // namespace session_bus_check
