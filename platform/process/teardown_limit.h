// A bound on how long the process takes to end once its event loop is done.
#pragma once

#include <chrono>

namespace teardown_limit {

// How long the teardown after the event loop may take: far longer than it
// takes as a rule, and room enough for it under valgrind.
inline constexpr std::chrono::milliseconds Limit{3000};

// From now on the process ends within `limit`, with `status`, whatever the
// rest of its teardown does. Qt 6.4's Wayland plugin can deadlock while it
// stops its event threads: when its main thread has prepared a read that
// the event thread then leaves without cancelling, the frame thread waits
// in wl_display_read_events() for ever, and the application object's
// destructor waits for that thread. Without a thread to spare the teardown
// goes unwatched.
void start(int status, std::chrono::milliseconds limit = Limit);

}  // namespace teardown_limit
