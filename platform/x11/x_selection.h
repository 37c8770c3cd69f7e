// Text from another X client's selection, asked for on a connection of the
// program's own, within a deadline and up to a size.
#pragma once

#include <qwindowdefs.h>
#include <QByteArray>
#include <QString>

#include <chrono>

namespace x_selection {

struct Text {
    enum class Outcome {
        Got,       // text, perhaps empty
        NoText,    // no owner, or the owner has no text to give
        NoAnswer,  // the owner stayed silent until the deadline
    };
    Outcome outcome = Outcome::NoText;
    QString text;
    // The owner offered more than the size asked for; `text` is its start.
    bool cut = false;
};

// Qt's X11 plugin waits five seconds for each answer a selection's owner
// owes it, blocking the whole program, and takes any amount of text it is
// given, holding several times its size. These ask on a connection of their
// own instead, which the program can leave at any time.
// `selection` names it: "CLIPBOARD", "PRIMARY" or "XdndSelection".
// `inside` is the window, if any, whose child asks: a drag's source may hand
// its data only to the window it drags over or dropped on.

// Reads the selection as text, stopping at the deadline or after `maxBytes`.
Text read(const QByteArray& selection, std::chrono::milliseconds within, qsizetype maxBytes,
          WId inside = 0);

// What the owner says it can convert the selection to (its TARGETS).
struct Targets {
    // It answered within the deadline, perhaps with a refusal: a drag's
    // source may refuse a requestor that is not the drop's target.
    bool answered = false;
    bool text = false;  // one of them is text
};
Targets targets(const QByteArray& selection, std::chrono::milliseconds within, WId inside = 0);

}  // namespace x_selection
