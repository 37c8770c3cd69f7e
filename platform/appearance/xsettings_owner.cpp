// Finding the XSETTINGS selection's owner and reading its property over xcb.
#include "platform/appearance/xsettings_owner.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace xsettings_owner {
namespace {

// Finds the window that owns a screen's settings selection and copies the raw bytes of its
// settings property, leaving their meaning to the parser. Atoms come first, since the owner lookup
// and the property read both take them; the owner's window is then what the property is read from.
// Each step waits for the server's answer, and a failed request shows up as an empty reply, turned
// into XCB_NONE, nothing or false. The one-time read runs the same steps on a private connection.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Errors are taken here rather than left for Qt's event loop, which would
// warn about a window that went away between two requests.
template <typename Reply>
Owned<Reply> owned(Reply* reply, xcb_generic_error_t* error) {
    std::free(error);
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t intern(xcb_connection_t* connection, const std::string& name) {
    xcb_generic_error_t* error = nullptr;
    // The 0 asks the server to create a name it doesn't know yet, so the atom is usable even
    // before a manager has ever run.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const auto reply = owned(xcb_intern_atom_reply(connection, cookie, &error), error);
    return reply ? reply->atom : XCB_NONE;
}

}  // namespace

Atoms atoms(xcb_connection_t* connection, int screen) {
    return {intern(connection, "_XSETTINGS_S" + std::to_string(screen)),
            intern(connection, "_XSETTINGS_SETTINGS"), intern(connection, "MANAGER")};
}

xcb_window_t owner(xcb_connection_t* connection, const Atoms& atoms) {
    if (atoms.selection == XCB_NONE) {
        return XCB_NONE;
    }
    xcb_generic_error_t* error = nullptr;
    const auto reply =
        owned(xcb_get_selection_owner_reply(
                  connection, xcb_get_selection_owner(connection, atoms.selection), &error),
              error);
    // The server itself answers XCB_NONE for a selection nobody owns, so callers see no difference
    // between that and a failed request.
    return reply ? reply->owner : XCB_NONE;
}

std::optional<QByteArray> settingsOf(xcb_connection_t* connection, const Atoms& atoms,
                                     xcb_window_t owner) {
    if (owner == XCB_NONE || atoms.settings == XCB_NONE) {
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    // The first 0 leaves the property in place after the read. The length counts four-byte units:
    // 262144 / 4 = 65536.
    const auto property =
        owned(xcb_get_property_reply(connection,
                                     xcb_get_property(connection, 0, owner, atoms.settings,
                                                      atoms.settings, 0, MaximumPropertyBytes / 4),
                                     &error),
              error);
    // A property that doesn't exist still gets a reply, with format 0, so testing the reply alone
    // would not be enough.
    if (!property || property->format != 8) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(property.get()));
    // Copies the bytes, because `data` points into the reply, which is freed on return.
    return QByteArray(data, xcb_get_property_value_length(property.get()));
}

bool addEvents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events) {
    xcb_generic_error_t* error = nullptr;
    const auto attributes =
        owned(xcb_get_window_attributes_reply(
                  connection, xcb_get_window_attributes(connection, window), &error),
              error);
    if (!attributes) {
        return false;
    }
    // Setting the event mask replaces this connection's whole selection on the window, so the bits
    // already there must be sent again with the new ones.
    const std::uint32_t mask = attributes->your_event_mask | events;
    // The window may go between the two requests; the checked form brings that error back here.
    xcb_generic_error_t* failed = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask));
    const bool added = failed == nullptr;
    std::free(failed);
    return added;
}

std::optional<QByteArray> readOnce() {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        // A failed xcb_connect still returns an object, which has to be released too.
        xcb_disconnect(connection);
        return std::nullopt;
    }
    const Atoms named = atoms(connection, screen);
    std::optional<QByteArray> bytes = settingsOf(connection, named, owner(connection, named));
    xcb_disconnect(connection);
    return bytes;
}

}  // namespace xsettings_owner
