// The program's own plugins for Qt's Wayland plugin, found by their path from the program.
#include "platform/wayland/program_plugins.h"

#include <QDir>
#include <QFileInfo>

namespace program_plugins {

QString folderHolding([[maybe_unused]] const char* type, [[maybe_unused]] const char* file) {
#ifdef PLUGINS_FROM_PROGRAM
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString plugins =
        QDir::cleanPath(program.path() + QStringLiteral("/" PLUGINS_FROM_PROGRAM));
    if (QFileInfo::exists(plugins + QLatin1Char('/') + QLatin1String(type) + QLatin1Char('/') +
                          QLatin1String(file))) {
        return plugins;
    }
#endif
    return {};
}

}  // namespace program_plugins
