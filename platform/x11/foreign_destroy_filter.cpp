// Turns an X11 DestroyNotify for one of the program's windows into a call.
#include "platform/x11/foreign_destroy_filter.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <unistd.h>

#include <utility>

namespace {

// How soon after one of the program's windows was destroyed the X server
// has to go away for that to count as the server stopping.
constexpr int ServerStopMs = 2000;

}  // namespace

ForeignDestroyFilter::ForeignDestroyFilter(Handler onDestroyed)
    : onDestroyed_(std::move(onDestroyed)) {}

bool ForeignDestroyFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto type = event->response_type & ~0x80;
    if (type == 0) {
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        return gone_.contains(WId{error->resource_id});
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // The event also reports destroyed children, which Qt handles itself.
        if (destroyed->event == destroyed->window) {
            gone_.append(WId{destroyed->window});
            onDestroyed_(WId{destroyed->window});
        }
    }
    return false;
}

bool ForeignDestroyFilter::serverStays() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return true;
    }
    const QDeadlineTimer moment(ServerStopMs);
    while (!moment.hasExpired()) {
        // A request now and then, so that a closed connection shows when
        // writing as well as when Qt's reader finds the end of it.
        xcb_discard_reply(connection, xcb_get_input_focus(connection).sequence);
        xcb_flush(connection);
        usleep(50000);
        if (xcb_connection_has_error(connection) != 0) {
            return false;
        }
    }
    return true;
}
