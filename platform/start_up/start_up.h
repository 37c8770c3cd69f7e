// The checks and settings before the application object exists, in the order they must come.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace start_up {

// Where Qt's own options on the command line send the windows, as the
// program's reader of its command line found them: the last -platform and
// -display given, which is what Qt takes; unset when not given.
struct DisplayChoice {
    std::optional<QByteArray> platform;
    std::optional<QByteArray> display;
};

// What the checks found.
struct Outcome {
    QStringList warnings;  // what the program starts without, or changed, one line each
    QString refusal;       // why it cannot start, as its one line; empty when it can
};

// The first check, before anything recurses deeply, as reading the command
// line does: whether the stack may grow as far as the program needs.
Outcome checkStack();

// Every other check and setting, in order: that there is a display, the
// limits on open files and address space, the scale factor, the runtime folder, the session bus,
// the peers Qt would wait on without a limit, the accessibility registry, and the Wayland
// buffers. The first refusal ends them. A new check is one
// more step here.
Outcome check(const DisplayChoice& choice);

// Prints the warnings, then the refusal, each a line of the program's own
// (program_message); true when the program may start.
bool report(const Outcome& outcome);

}  // namespace start_up
