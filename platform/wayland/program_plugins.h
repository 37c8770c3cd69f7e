// The program's own plugins for Qt's Wayland plugin, found by their path from the program.
#pragma once

#include <QString>

namespace program_plugins {

// The program's plugin folder when it holds `file` in the plugin type's
// folder `type` (such as "wayland-decoration-client"); empty otherwise.
// The folder is as far from the program in the build tree as installed.
QString folderHolding(const char* type, const char* file);

}  // namespace program_plugins
