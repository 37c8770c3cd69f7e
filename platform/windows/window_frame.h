// Placing a fixed-size window by its frame, and keeping it at its size when asked to maximise.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace window_frame {

// The margins the window manager's frame adds around a window's client
// area, as far as Qt knows them: none before the window has been framed.
QMargins margins(const QWidget* window);

// Where a frame of `size` goes: at `wanted` when it fits inside `available`
// there, otherwise moved inside as little as possible. A frame larger than
// `available` keeps its top-left corner inside, so its title bar stays reachable.
QPoint placeInside(QPoint wanted, QSize size, const QRect& available);

// Puts a top-level window's frame at `wanted`, or as near as it fits on the
// window's screen (placeInside). The frame's size is known only once the
// window manager has framed the shown window, so the first placement leaves
// it out; on the first move after that, the frame is moved inside the
// screen if it has to be, and no further. The window manager may still
// place the window elsewhere.
void keepFrameOnScreen(QWidget* window, QPoint wanted);

// Where a frame of `size` goes to be centred in `area`; where the centre
// falls between two pixels, the one below and to the right of it.
QPoint centreIn(QSize size, const QRect& area);

// Centres a dialog by its frame on the screen the user is working on: the
// active window's, or else the dialog's own. Before its first showing the
// dialog has not been framed yet; then the frame of `framedLike` (may be
// null), which the dialog's will match, stands in for it. Call it each time
// the dialog is shown.
void centreOnWorkingScreen(QWidget* dialog, const QWidget* framedLike);

// Makes a fixed-size top-level window answer a request to maximise it (a
// title-bar button, a double click, the window manager) by staying at its
// size and returning to the normal state. On Wayland the compositor's
// maximised configure must be answered at the size it names before the
// window may ask to be restored, so the window takes that size for one frame.
// A compositor that insists, answering each refusal with the maximised
// state again at once, has its way after a few rounds: the window stays
// maximised, its controls centred in it as laid out, until the compositor
// restores it.
void refuseMaximise(QWidget* window);

}  // namespace window_frame
