// Chooses the program's own buffer integration for Qt's Wayland plugin.
#include "platform/wayland/wayland_buffers.h"

#include <QCoreApplication>
#include <QString>

#include "platform/wayland/program_plugins.h"

namespace wayland_buffers {

namespace {

// Where Qt 6.4 would take the Wayland platform: the one asked for, or by
// default in a Wayland session.
bool waylandLikely() {
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (!asked.isEmpty()) {
        return asked.contains("wayland");
    }
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}

}  // namespace

QString drawWithoutEgl([[maybe_unused]] const char* runningQt) {
#ifdef WAYLAND_BUFFERS_PLUGIN_FILE
    if (qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION") ||
        qEnvironmentVariableIsSet("QT_WIDGETS_RHI")) {
        return {};
    }
    const QString plugins = program_plugins::folderHolding("wayland-graphics-integration-client",
                                                           WAYLAND_BUFFERS_PLUGIN_FILE);
    if (plugins.isEmpty()) {
        return {};
    }
    if (qstrcmp(runningQt, QT_VERSION_STR) != 0) {
        if (!waylandLikely()) {
            return {};
        }
        return QStringLiteral("Qt %1 is not the Qt " QT_VERSION_STR
                              " this program was built with: its windows on Wayland are "
                              "drawn with Qt's own buffer integration")
            .arg(QLatin1String(runningQt));
    }
    QCoreApplication::addLibraryPath(plugins);
    // Read by the Wayland plugin when it first shows a window; elsewhere unused.
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", IntegrationName);
#endif
    return {};
}

}  // namespace wayland_buffers
