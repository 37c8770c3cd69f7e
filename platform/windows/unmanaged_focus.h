// The keyboard focus on an X server where no window manager hands it out.
#pragma once

class QWidget;

namespace unmanaged_focus {

// On X11 with no window manager running (a bare X server, a kiosk, a test),
// nothing gives a new window the keyboard: keys would reach it only once
// the user clicks it, and after a dialog closes they would go nowhere. So,
// there, `window` takes the input focus each time it is shown, and when it
// is hidden the window it is transient for takes it back. Where a window
// manager runs, or on Wayland, the window manager or compositor does both,
// and this does nothing.
void takeWhereUnmanaged(QWidget* window);

}  // namespace unmanaged_focus
