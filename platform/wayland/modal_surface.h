// A modal dialog's Wayland surface marked modal, for the compositors that attach only those.
#pragma once

class QWidget;

namespace modal_surface {

// On Wayland, tells the compositor each time `dialog` is shown that its
// window is a modal dialog of the window it is transient for, through
// gtk-shell's gtk_surface1.set_modal: mutter (GNOME) attaches a dialog to
// its parent, centred over it and moving with it, only when so told, and
// Qt 6.4 does not tell it. Where the compositor offers no gtk-shell, and on
// other platforms, this does nothing.
void markWhenShown(QWidget* dialog);

}  // namespace modal_surface
