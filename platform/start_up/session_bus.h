// No session bus of a program's own making.
#pragma once

namespace session_bus {

// Without DBUS_SESSION_BUS_ADDRESS, libdbus would start a bus of its own
// (dbus-launch and a dbus-daemon that outlive the program, files under
// ~/.dbus). Point it at the user's bus socket instead, where one lives when
// there is one; without it the program runs without a session bus. Call it
// before anything reads the variable.
void useOnlyTheUsers();

}  // namespace session_bus
