// The end of the process on Wayland, once the event loop is done.
#pragma once

namespace end_without_teardown {

// On Wayland, ends the process at once with `status`, its output flushed,
// tearing nothing down; elsewhere it returns. Qt 6.4's Wayland plugin
// deletes the windows while its frame-event thread still dispatches their
// frame callbacks, which then run on a freed window (a crash at exit in
// that thread, in QObject::thread), and it can deadlock stopping that
// thread. The program keeps nothing a teardown would save, and the
// compositor lets go of the windows with the connection. Under
// AddressSanitizer the leak check is made first.
void onWayland(int status);

}  // namespace end_without_teardown
