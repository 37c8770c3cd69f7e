// PropertyNotify on the settings manager's window, and the MANAGER announcement of a new one on the
// root window, through Qt's own xcb connection.
#include "platform/appearance/xsettings_follower.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/appearance/xsettings_property.h"

namespace xsettings_follower {
namespace {

xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; screens.rem > 0 && skipped < screen; ++skipped) {
        xcb_screen_next(&screens);
    }
    return screens.rem > 0 ? screens.data->root : XCB_NONE;
}

}  // namespace

XSettingsFollower::XSettingsFollower(QObject* parent) : QObject(parent) {}

void XSettingsFollower::start() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    connection_ = x11->connection();
    // Qt opens its display's default screen.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    const int screen = dot > colon ? display.mid(dot + 1).toInt() : 0;
    atoms_ = xsettings_owner::atoms(connection_, screen);
    root_ = rootOf(connection_, screen);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A new manager announces itself to the root window's StructureNotify
    // listeners; listening before asking for the owner misses none.
    if (root_ != XCB_NONE) {
        xsettings_owner::addEvents(connection_, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
    followOwner();
}

XSettingsFollower::~XSettingsFollower() {
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void XSettingsFollower::followOwner() {
    const xcb_window_t owner = xsettings_owner::owner(connection_, atoms_);
    // A manager may own the selection before it writes its settings: its
    // window is watched from now on, so the first PropertyNotify reads them.
    if (owner == XCB_NONE ||
        !xsettings_owner::addEvents(
            connection_, owner, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        return;
    }
    owner_ = owner;
    read();
}

void XSettingsFollower::read() {
    const std::optional<QByteArray> bytes =
        xsettings_owner::settingsOf(connection_, atoms_, owner_);
    // A property that cannot be read leaves what was known.
    if (!bytes) {
        return;
    }
    if (const auto values = xsettings_property::parse(*bytes)) {
        emit settingsChanged(xsettings_property::settingsFrom(*values));
    }
}

bool XSettingsFollower::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || connection_ == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (owner_ != XCB_NONE && notify->window == owner_ && notify->atom == atoms_.settings) {
                read();
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* client = static_cast<const xcb_client_message_event_t*>(message);
            if (client->window == root_ && client->type == atoms_.manager && client->format == 32 &&
                client->data.data32[1] == atoms_.selection) {
                followOwner();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (owner_ != XCB_NONE && destroyed->window == owner_) {
                owner_ = XCB_NONE;
            }
            break;
        }
        default:
            break;
    }
    // Qt sees the event too.
    return false;
}

}  // namespace xsettings_follower
