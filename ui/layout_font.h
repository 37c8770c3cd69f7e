// The font the windows are laid out in, and what stands in for it on Linux.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The families the layouts' font may be, in the order they are preferred:
// "MS Sans Serif", which the layouts name, then those that stand in for it.
QStringList layoutFamilies();

// Makes the layouts' family at the layouts' 8 points the program's default
// font, which the layouts' own fonts (sizes and styles only) inherit. The
// family is the first of layoutFamilies() that is installed; where none is,
// "MS Sans Serif" itself, which fontconfig then replaces. `installed` is
// that family when it was found ahead (FontConfigurationLoad), an empty
// string when none is installed; unset, Qt's font database is asked. Each
// window calls it before it sets itself up; once is enough, later calls
// change nothing.
void useLayoutFont(const std::optional<QString>& installed = std::nullopt);
