// What GTK's settings.ini and KDE's kdeglobals say, under the desktop whose files they are.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include "platform/appearance/appearance.h"

namespace settings_files {

// No settings file of either desktop comes near this size; a larger file
// is not read.
inline constexpr qsizetype MaximumFileSize = 64 * 1024;

// Reads the settings of the desktop named by XDG_CURRENT_DESKTOP, or of
// GTK under QT_QPA_PLATFORMTHEME=gtk3: GTK's settings.ini files, or KDE's
// kdeglobals files, in the folders of XDG_CONFIG_HOME and XDG_CONFIG_DIRS,
// the user's first. A file that is not a regular one, cannot be read or is
// larger than MaximumFileSize says nothing; so does a line or value that
// makes no sense.
appearance::Settings read();

// A user's dconf database holds all their settings, not only GNOME's.
inline constexpr qsizetype MaximumDconfFileSize = 4 * 1024 * 1024;

// What GNOME's settings in the user's dconf database
// (XDG_CONFIG_HOME/dconf/user, where gsettings writes them) say: the
// interface font and text scaling factor, the theme and colour scheme, High
// Contrast and the cursor's blinking. A database that cannot be read says
// nothing.
appearance::Settings readDconf();

// The files read() reads whose changes nobody announces: GTK's settings.ini
// files, user's and system's, where read() reads GTK's; none under KDE,
// whose changes come on the bus.
QStringList filesWithoutChangeSignal();

// Whether read() reads GTK's files: a GNOME-like desktop, or Qt's GTK
// platform theme.
bool readsGnome();

// Whether read() reads KDE's files, whose changes KDE announces on the bus.
bool readsKde();

}  // namespace settings_files
