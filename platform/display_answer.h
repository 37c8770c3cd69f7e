// Whether the X display the program is to use answers before Qt waits on it.
#pragma once

#include <QString>

#include <chrono>

#include "platform/peer_socket.h"

namespace display_answer {

// Qt's X11 plugin waits for the X server's first answer without a limit.
// When the program is to run on X11 (DISPLAY or -display, and no other
// platform chosen or preferred), this connects to that display itself and
// returns why the program cannot run when the server takes the connection
// but does not answer within `within`; empty otherwise, and then the
// display named by -display is also the one DISPLAY names, for the
// program's own connections to it.
QString check(int argc, char** argv, std::chrono::milliseconds within = peer_socket::Patience);

}  // namespace display_answer
