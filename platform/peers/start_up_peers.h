// The peers Qt waits on without a limit as it starts, asked all at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include "platform/peers/peer_socket.h"

namespace start_up_peers {

struct Outcome {
    QString refusal;       // why the program cannot start: a silent display
    QStringList warnings;  // the peers it goes on without, one line each
};

// Asks the X display (display_answer), the session manager
// (session_manager_check) and the session bus (session_bus_check) at the
// same time, and waits for them all together no longer than `within`; a
// live peer costs one round trip, and all of them the slowest one's. Only
// then, with every thread of its own ended, does it change the environment
// as those checks decide. Call before the application object exists.
// The platform and display chosen on the command line, if any, say which
// display is asked (display_answer::displayToUse).
Outcome check(const std::optional<QByteArray>& platform, const std::optional<QByteArray>& display,
              std::chrono::milliseconds within = peer_socket::Patience);

}  // namespace start_up_peers
