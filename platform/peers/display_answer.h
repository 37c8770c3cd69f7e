// Whether the X display the program is to use answers before Qt waits on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace display_answer {

// The X display the program is to use when it runs on X11, given the
// platform and the display chosen on the command line, if any: that display
// or DISPLAY, when neither the platform chosen nor QT_QPA_PLATFORM names
// another platform and none is preferred; empty otherwise. A display chosen
// becomes the one DISPLAY names, for the program's own connections to it.
QByteArray displayToUse(const std::optional<QByteArray>& platform,
                        const std::optional<QByteArray>& display);

// Qt's X11 plugin waits for the X server's first answer without a limit.
// This connects to the display itself, with libxcb, on a thread of its own.
class Attempt {
  public:
    // Starts connecting; nothing when `display` is empty or no thread can
    // be started (Qt then says so itself).
    explicit Attempt(const QByteArray& display);
    ~Attempt();
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Whether the server answered, or refused, by `deadline`. Once it has,
    // the connection is closed and the thread has ended; a thread still
    // waiting on a silent server is left behind, for the program to end.
    bool answeredBy(std::chrono::steady_clock::time_point deadline);

  private:
    struct Outcome;
    std::shared_ptr<Outcome> outcome_;
    std::thread thread_;
};

// Why the program cannot run on `display`, which did not answer within `waited`.
QString silence(const QByteArray& display, std::chrono::milliseconds waited);

}  // namespace display_answer
