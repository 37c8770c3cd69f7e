// Chooses the program's own title bar for Qt's Wayland plugin.
#include "platform/wayland/title_bar.h"

#include <QCoreApplication>
#include <QString>

#include "platform/wayland/program_plugins.h"

namespace title_bar {

void drawOwn() {
#ifdef TITLE_BAR_PLUGIN_FILE
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0 ||
        qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION")) {
        return;
    }
    const QString plugins =
        program_plugins::folderHolding("wayland-decoration-client", TITLE_BAR_PLUGIN_FILE);
    if (plugins.isEmpty()) {
        return;
    }
    QCoreApplication::addLibraryPath(plugins);
    // Read by the Wayland plugin when it first decorates a window.
    qputenv("QT_WAYLAND_DECORATION", DecorationName);
#endif
}

}  // namespace title_bar
