// Starts a Wayland client repeatedly and reports, per run, the time until the
// compositor receives its first frame (a buffer attached to its window's
// surface and committed) and the process's peak resident memory.
// Usage: wayland_probe RUNS SETTLE_MS LOG PROGRAM [ARGS...]
// LOG has one line per request as the compositor receives it: weston's with
// --logger-scopes=proto, or any compositor's stderr under WAYLAND_DEBUG=server.
// WAYLAND_DISPLAY names that compositor.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "launched_program.h"

namespace {

using Clock = LaunchedProgram::Clock;

// Follows the log from where it ends now and recognises the first frame of
// the first client that makes a toplevel window after that point.
class FirstFrameWatch {
  public:
    explicit FirstFrameWatch(const char* path) : log_(path) { log_.seekg(0, std::ios::end); }

    // Reads what the log has gained; true once the frame has been seen.
    bool poll() {
        std::string line;
        while (true) {
            const std::streampos start = log_.tellg();
            if (!std::getline(log_, line) || log_.eof()) {
                // A line still being written: read it again next time.
                log_.clear();
                log_.seekg(start);
                return false;
            }
            if (see(line)) {
                return true;
            }
        }
    }

  private:
    // Lines read: weston's "[time][proto] client 0x55... rq wl_surface@7.commit()",
    // or libwayland's own "[time] wl_surface@7.commit()" (a compositor run with
    // WAYLAND_DEBUG=server), which names no client: there, the program is the only one.
    bool see(const std::string& line) {
        const std::size_t at = line.find("client ");
        const std::string client =
            at == std::string::npos ? "" : line.substr(at + 7, line.find(' ', at + 7) - at - 7);
        if (!toplevelSeen_) {
            toplevelSeen_ = line.find(".get_toplevel(") != std::string::npos;
            client_ = client;
            return false;
        }
        if (client != client_) {
            return false;
        }
        const std::size_t attach = line.find(".attach(wl_buffer@");
        if (attach != std::string::npos) {
            surface_ = surfaceOf(line, attach);
            return false;
        }
        const std::size_t commit = line.find(".commit()");
        return commit != std::string::npos && !surface_.empty() &&
               surfaceOf(line, commit) == surface_;
    }

    static std::string surfaceOf(const std::string& line, std::size_t requestAt) {
        const std::size_t begin = line.rfind(' ', requestAt) + 1;
        return line.substr(begin, requestAt - begin);
    }

    std::ifstream log_;
    bool toplevelSeen_ = false;
    std::string client_;
    std::string surface_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS SETTLE_MS LOG PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    for (int run = 0; run < runs; ++run) {
        FirstFrameWatch watch(argv[3]);
        LaunchedProgram program(argv + 4, "wayland_probe");
        bool seen = false;
        while (!seen && Clock::now() - program.started() < std::chrono::seconds(10)) {
            seen = watch.poll();
            if (!seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        const double frameMs = program.millisecondsSinceStart();
        const long peakKiB = program.settleAndEnd(settleMs);
        if (!seen) {
            std::fprintf(stderr, "wayland_probe: no frame reached the compositor\n");
            return 1;
        }
        std::printf("%.2f %ld\n", frameMs, peakKiB);
        std::fflush(stdout);
    }
    return 0;
}
