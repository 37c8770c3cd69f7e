// Turns an X11 DestroyNotify for one of the program's windows into a call.
#include "platform/foreign_destroy_filter.h"

#include <xcb/xcb.h>

#include <utility>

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
