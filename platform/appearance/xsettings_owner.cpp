// Finding the XSETTINGS selection's owner and reading its property over xcb.
#include "platform/appearance/xsettings_owner.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace xsettings_owner {
namespace {

xcb_atom_t intern(xcb_connection_t* connection, const std::string& name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_NONE;
}

}  // namespace

Atoms atoms(xcb_connection_t* connection, int screen) {
    return {intern(connection, "_XSETTINGS_S" + std::to_string(screen)),
            intern(connection, "_XSETTINGS_SETTINGS")};
}

std::optional<Property> read(xcb_connection_t* connection, const Atoms& atoms, bool watch) {
    if (atoms.selection == XCB_NONE || atoms.settings == XCB_NONE) {
        return std::nullopt;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atoms.selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_NONE) {
        return std::nullopt;
    }
    if (watch) {
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, owner->owner, XCB_CW_EVENT_MASK, &events);
    }
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, owner->owner, atoms.settings,
                                                atoms.settings, 0, MaximumPropertyBytes / 4),
                               nullptr),
        &std::free);
    if (!property || property->format != 8) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(property.get()));
    return Property{owner->owner, QByteArray(data, xcb_get_property_value_length(property.get()))};
}

std::optional<QByteArray> readOnce() {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    std::optional<Property> property = read(connection, atoms(connection, screen), false);
    xcb_disconnect(connection);
    if (!property) {
        return std::nullopt;
    }
    return property->bytes;
}

}  // namespace xsettings_owner
