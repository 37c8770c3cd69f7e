// A modal dialog on Wayland minimised, and brought back, together with the window it belongs to.
#pragma once

class QDialog;
class QWidget;

namespace minimise_together {

// Keeps the window a modal `dialog` is transient for from looking usable
// while it takes no input, on Wayland. There the compositor does not know
// the dialog is modal, minimises it alone from its title bar, and hands the
// focus to the window below; and a client is never told that a window of its
// own was minimised, only that it lost the focus and that the compositor
// stopped asking it for frames. So, while the dialog is up:
// - when it is minimised, the window it belongs to is minimised too;
// - when either comes back, or that window gets the focus while the dialog is
//   on screen, the dialog is brought back above it, with the focus on
//   `focusOnReturn`: asking the compositor to activate the dialog also brings
//   it back from being minimised. Where the compositor does not grant that
//   (mutter, when the request does not answer a key or button press), the
//   dialog is shown afresh, as a new window: see exec().
// On other platforms the window manager does all this, and this does nothing.
void keepWithParent(QDialog* dialog, QWidget* focusOnReturn);

// Runs `dialog` modally, as QDialog::exec() does, and returns its result;
// when it is shown afresh, its modal loop goes on. A dialog that overrides
// exec() calls this from there.
int exec(QDialog* dialog);

}  // namespace minimise_together
