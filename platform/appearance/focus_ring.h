// A ring around the focused control that follows the focus from window to window.
#pragma once

class QApplication;

namespace focus_ring {

// From now on the focused control of every window of `application` has a
// ring around it, in the margin just outside the control, while its window
// is active.
void follow(QApplication& application);

}  // namespace focus_ring
