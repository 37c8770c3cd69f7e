// Connects with libxcb on a thread of its own, which is left behind when the
// server never answers: the program then ends.
#include "platform/display_answer.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace display_answer {
namespace {

// The value of an option Qt reads from the command line, or null.
const char* option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 ||
            (argv[i][0] == '-' && std::strcmp(argv[i] + 1, name) == 0)) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

bool runsOnX11(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (const char* chosen = option(argc, argv, "-platform")) {
        platform = chosen;
    }
    if (!platform.isEmpty()) {
        return platform.startsWith("xcb");
    }
    // With a Wayland display Qt tries Wayland first.
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

struct Attempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

}  // namespace

QString check(int argc, char** argv, std::chrono::milliseconds within) {
    if (const char* chosen = option(argc, argv, "-display")) {
        setenv("DISPLAY", chosen, 1);
    }
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty() || !runsOnX11(argc, argv)) {
        return {};
    }
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, name] {
        xcb_disconnect(xcb_connect(name.constData(), nullptr));
        const std::lock_guard lock(attempt->mutex);
        attempt->finished = true;
        attempt->done.notify_one();
    }).detach();
    std::unique_lock lock(attempt->mutex);
    if (attempt->done.wait_for(lock, within, [&] { return attempt->finished; })) {
        return {};  // connected, or refused at once, which Qt reports itself
    }
    return QStringLiteral("the X display %1 took the connection but did not answer within %2 s")
        .arg(QString::fromLocal8Bit(name))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(within).count());
}

}  // namespace display_answer
