// Whether the desktop's session manager answers before Qt waits on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

#include "platform/peers/peer_socket.h"

namespace session_manager_check {

// Qt's X11 plugin joins the session named by SESSION_MANAGER as the
// application object is made, and waits for the manager's first answer
// without a limit. These are the manager's addresses in SESSION_MANAGER's
// form (`addresses`), each as a request for peer_socket::ask.
std::vector<peer_socket::Request> requests(const QByteArray& addresses);

// Given the answers to those requests, after waiting `waited`: when they
// are silent (peer_socket::isSilent), removes SESSION_MANAGER, so that the
// program runs without session management, as when none exists, and
// returns the warning to give; empty otherwise.
QString dropIfSilent(const QByteArray& addresses, const std::vector<peer_socket::Answer>& answers,
                     std::chrono::milliseconds waited);

}  // namespace session_manager_check
