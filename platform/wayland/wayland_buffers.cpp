// Chooses the program's own buffer integration for Qt's Wayland plugin.
#include "platform/wayland/wayland_buffers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace wayland_buffers {

void drawWithoutEgl() {
#ifdef WAYLAND_BUFFERS_PLUGIN_FILE
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0 ||
        qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION") ||
        qEnvironmentVariableIsSet("QT_WIDGETS_RHI")) {
        return;
    }
    // The plugin is as far from the program in the build tree as installed.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString plugins =
        QDir::cleanPath(program.path() + QStringLiteral("/" PLUGINS_FROM_PROGRAM));
    if (!QFileInfo::exists(
            plugins +
            QStringLiteral(
                "/wayland-graphics-integration-client/" WAYLAND_BUFFERS_PLUGIN_FILE))) {
        return;
    }
    QCoreApplication::addLibraryPath(plugins);
    // Read by the Wayland plugin when it first shows a window; elsewhere unused.
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", IntegrationName);
#endif
}

}  // namespace wayland_buffers
