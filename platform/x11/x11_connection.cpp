// Asks libxcb whether the application's connection has failed.
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace x11_connection {

bool broken() {
    // Taking the application down frees the connection.
    if (qGuiApp == nullptr || QCoreApplication::closingDown()) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

}  // namespace x11_connection
