// PropertyNotify on the settings manager's window, through Qt's own xcb connection.
#include "platform/appearance/xsettings_follower.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/appearance/xsettings_property.h"

namespace xsettings_follower {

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
    QCoreApplication::instance()->installNativeEventFilter(this);
    read();
}

XSettingsFollower::~XSettingsFollower() {
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void XSettingsFollower::read() {
    const std::optional<xsettings_owner::Property> property =
        xsettings_owner::read(connection_, atoms_, true);
    if (!property) {
        return;
    }
    owner_ = property->owner;
    // A property that cannot be read leaves what was known.
    if (const auto values = xsettings_property::parse(property->bytes)) {
        emit settingsChanged(xsettings_property::settingsFrom(*values));
    }
}

bool XSettingsFollower::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || owner_ == XCB_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window == owner_ && notify->atom == atoms_.settings) {
            read();
        }
    }
    // Qt sees the event too.
    return false;
}

}  // namespace xsettings_follower
