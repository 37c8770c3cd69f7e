#include "platform/process/teardown_limit.h"

#include <unistd.h>

#include <system_error>
#include <thread>

namespace teardown_limit {

void start(int status, std::chrono::milliseconds limit) {
    try {
        std::thread([status, limit] {
            std::this_thread::sleep_for(limit);
            // Not exit(): the destructors are what is stuck. Standard error
            // is unbuffered, and nothing is left on standard output by now.
            _exit(status);
        }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace teardown_limit
