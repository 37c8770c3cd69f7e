// Whether the desktop's session manager answers before Qt waits on it.
#pragma once

#include <QString>

#include <chrono>

#include "platform/peer_socket.h"

namespace session_manager_check {

// Qt's X11 plugin joins the session named by SESSION_MANAGER as the
// application object is made, and waits for the manager's first answer
// without a limit. When no manager listed there answers within `within`,
// and one at least took the connection, this removes SESSION_MANAGER, so
// that the program runs without session management, as when none exists,
// and returns the warning to give; empty otherwise.
QString dropSilent(std::chrono::milliseconds within = peer_socket::Patience);

}  // namespace session_manager_check
