// Chooses the program's own title bar for Qt's Wayland plugin.
#include "platform/wayland/title_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace title_bar {

void drawOwn() {
#ifdef TITLE_BAR_PLUGIN_FILE
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0 ||
        qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION")) {
        return;
    }
    // The plugin is as far from the program in the build tree as installed.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString plugins =
        QDir::cleanPath(program.path() + QStringLiteral("/" PLUGINS_FROM_PROGRAM));
    if (!QFileInfo::exists(plugins +
                           QStringLiteral("/wayland-decoration-client/" TITLE_BAR_PLUGIN_FILE))) {
        return;
    }
    QCoreApplication::addLibraryPath(plugins);
    // Read by the Wayland plugin when it first decorates a window.
    qputenv("QT_WAYLAND_DECORATION", DecorationName);
#endif
}

}  // namespace title_bar
