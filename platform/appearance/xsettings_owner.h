// The X settings manager of a screen, and the property it keeps its settings in.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

#include <xcb/xcb.h>

namespace xsettings_owner {

// The atoms named by the XSETTINGS protocol for `screen`, and the one a new
// manager announces itself with (ICCCM's manager selections).
struct Atoms {
    xcb_atom_t selection = XCB_NONE;  // _XSETTINGS_S<screen>
    xcb_atom_t settings = XCB_NONE;   // _XSETTINGS_SETTINGS
    xcb_atom_t manager = XCB_NONE;    // MANAGER
};

Atoms atoms(xcb_connection_t* connection, int screen);

// The window of the settings manager that owns the selection now, or
// XCB_NONE when none runs.
xcb_window_t owner(xcb_connection_t* connection, const Atoms& atoms);

// The settings property on the manager's window; nothing when it has none
// (yet), of another format, or the window is gone.
std::optional<QByteArray> settingsOf(xcb_connection_t* connection, const Atoms& atoms,
                                     xcb_window_t owner);

// Adds `events` to those this connection selects on `window`, keeping the
// ones already selected (Qt's own among them); false when the window is gone.
bool addEvents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events);

// The largest property read: a desktop's XSETTINGS take a few kilobytes.
inline constexpr quint32 MaximumPropertyBytes = 256 * 1024;

// Reads the settings once on a connection of its own to DISPLAY, for what
// must be known before the application object exists; nothing when there
// is no X display or no settings manager.
std::optional<QByteArray> readOnce();

}  // namespace xsettings_owner
