// The X settings manager of a screen, and the property it keeps its settings in.
#pragma once

#include <QByteArray>

#include <optional>

#include <xcb/xcb.h>

namespace xsettings_owner {

struct Property {
    xcb_window_t owner = XCB_NONE;
    QByteArray bytes;
};

// The atoms named by the XSETTINGS protocol for `screen`.
struct Atoms {
    xcb_atom_t selection = XCB_NONE;  // _XSETTINGS_S<screen>
    xcb_atom_t settings = XCB_NONE;   // _XSETTINGS_SETTINGS
};

Atoms atoms(xcb_connection_t* connection, int screen);

// The settings property of the selection's owner, or nothing when no
// settings manager runs. With `watch`, the owner's changes of it are
// reported from now on as PropertyNotify events on this connection.
std::optional<Property> read(xcb_connection_t* connection, const Atoms& atoms, bool watch);

// The largest property read: a desktop's XSETTINGS take a few kilobytes.
inline constexpr quint32 MaximumPropertyBytes = 256 * 1024;

// Reads the settings once on a connection of its own to DISPLAY, for what
// must be known before the application object exists; nothing when there
// is no X display or no settings manager.
std::optional<QByteArray> readOnce();

}  // namespace xsettings_owner
