// Text another program offers a widget, from the clipboard, the primary
// selection or a drag, asked for within a deadline and up to a size.
#pragma once

#include <QMimeData>
#include <QWindow>

#include <chrono>

#include "platform/x11/x_selection.h"

namespace foreign_text {

using Text = x_selection::Text;

// Where a paste's or a drop's data comes from. Own: the program's own data,
// or a platform whose reading does not block (anything but X11).
enum class Origin { Own, Clipboard, Selection, Drag };

// `fromAnotherProgram` says that `data` came with a drag from elsewhere.
Origin originOf(const QMimeData* data, bool fromAnotherProgram);

// Whether `data` holds text, asking only the owner of a selection.
bool offersText(const QMimeData* data, Origin origin, std::chrono::milliseconds within);

// The text to paste or drop: from a selection's owner `maxCharacters` and
// one more when there is more, so that a cut shows; otherwise all of it.
// A drop's text is read by Qt, which has the drop's time stamp, once its
// source answers at all.
Text read(const QMimeData* data, Origin origin, std::chrono::milliseconds within,
          qsizetype maxCharacters);

// The text dragged over `target`, a top-level window, from another program
// while the drag still moves, read from an X11 source as far as
// `maxCharacters` and one more.
Text dragged(const QMimeData* data, const QWindow* target, std::chrono::milliseconds within,
             qsizetype maxCharacters);

// How many drags from other programs have come in over the program's
// windows (counted from the first call): a drag may come in without the
// one before having left, when that one's source died half way.
quint64 dragsEntered();

}  // namespace foreign_text
