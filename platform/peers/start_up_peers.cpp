// One deadline for the display's thread and one poll() for the sockets.
#include "platform/peers/start_up_peers.h"

#include <QByteArray>

#include <vector>

#include "platform/peers/display_answer.h"
#include "platform/peers/session_bus_check.h"
#include "platform/peers/session_manager_check.h"

namespace start_up_peers {

Outcome check(const std::optional<QByteArray>& platform, const std::optional<QByteArray>& chosen,
              std::chrono::milliseconds within) {
    // Fixed once, before anything starts, so that the display and the sockets share one limit
    // instead of adding theirs up.
    const auto deadline = peer_socket::Clock::now() + within;
    const QByteArray display = display_answer::displayToUse(platform, chosen);
    // Connects on its own thread while ask() below blocks this one.
    display_answer::Attempt connecting(display);

    const QByteArray manager = qgetenv("SESSION_MANAGER");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    std::vector<peer_socket::Request> requests = session_manager_check::requests(manager);
    // Marks where the manager's answers end: with 2 manager requests and 1 for the bus, answers 0
    // and 1 are the manager's and 2 is the bus's.
    const auto managerRequests = static_cast<std::ptrdiff_t>(requests.size());
    const auto busRequests = session_bus_check::requests(bus);
    if (busRequests) {
        requests.insert(requests.end(), busRequests->begin(), busRequests->end());
    }
    const std::vector<peer_socket::Answer> answers = peer_socket::ask(requests, deadline);

    Outcome outcome;
    // Comes before the dropIfSilent calls, which change the environment: on failure the connecting
    // thread may still be running, and could read the environment meanwhile.
    if (!connecting.answeredBy(deadline)) {
        outcome.refusal = display_answer::silence(display, within);
        return outcome;
    }
    const auto busAnswers = answers.begin() + managerRequests;
    // Both calls run while the list is built, before the first warning is looked at.
    for (const QString& warning :
         {session_manager_check::dropIfSilent(manager, {answers.begin(), busAnswers}, within),
          busRequests ? session_bus_check::dropIfSilent(bus, {busAnswers, answers.end()}, within)
                      : QString()}) {
        if (!warning.isEmpty()) {
            outcome.warnings << warning;
        }
    }
    return outcome;
}

}  // namespace start_up_peers
