// Connects with libxcb on a thread of its own, which is left behind when the
// server never answers: the program then ends.
#include "platform/peers/display_answer.h"

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace display_answer {
namespace {

bool runsOnX11(const std::optional<QByteArray>& chosenPlatform) {
    const QByteArray platform = chosenPlatform.value_or(qgetenv("QT_QPA_PLATFORM"));
    if (!platform.isEmpty()) {
        return platform.startsWith("xcb");
    }
    // With a Wayland display Qt tries Wayland first.
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

QByteArray displayToUse(const std::optional<QByteArray>& platform,
                        const std::optional<QByteArray>& display) {
    if (display) {
        setenv("DISPLAY", display->constData(), 1);
    }
    return runsOnX11(platform) ? qgetenv("DISPLAY") : QByteArray();
}

struct Attempt::Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

Attempt::Attempt(const QByteArray& display) {
    if (display.isEmpty()) {
        return;
    }
    auto outcome = std::make_shared<Outcome>();
    try {
        thread_ = std::thread([outcome, display] {
            xcb_disconnect(xcb_connect(display.constData(), nullptr));
            const std::lock_guard lock(outcome->mutex);
            outcome->finished = true;
            outcome->done.notify_one();
        });
        outcome_ = outcome;
    } catch (const std::system_error&) {
        // Qt's own threads cannot start either, and it says so.
    }
}

Attempt::~Attempt() {
    if (thread_.joinable()) {
        thread_.detach();  // still waiting on a silent server
    }
}

bool Attempt::answeredBy(std::chrono::steady_clock::time_point deadline) {
    if (!outcome_) {
        return true;
    }
    std::unique_lock lock(outcome_->mutex);
    if (!outcome_->done.wait_until(lock, deadline, [this] { return outcome_->finished; })) {
        return false;
    }
    lock.unlock();
    thread_.join();
    outcome_.reset();
    return true;  // connected, or refused at once, which Qt reports itself
}

QString silence(const QByteArray& display, std::chrono::milliseconds waited) {
    return QStringLiteral("the X display %1 took the connection but did not answer within %2 s")
        .arg(QString::fromLocal8Bit(display))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

}  // namespace display_answer
