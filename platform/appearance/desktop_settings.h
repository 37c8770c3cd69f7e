// What the user set on their desktop for reading and typing that the program honours: the size
// of the text, a high-contrast theme and a steady text cursor. Read from GTK's and KDE's own
// settings files, under the desktop whose Qt platform theme would read them.
#pragma once

#include <QString>

class QApplication;

namespace desktop_settings {

enum class Contrast { Usual, High, HighInverse };

struct Preferences {
    double fontPointSize = 0;  // the user's default font; 0 when not set
    Contrast contrast = Contrast::Usual;
    bool cursorBlinks = true;
};

// The size both desktops give their default font when the user sets none.
inline constexpr double UsualPointSize = 10;
// The most the layout grows with the text: at twice its size both windows
// still fit a 1366 x 768 screen, with the frame and a panel.
inline constexpr double MaximumFontScale = 2;

// No settings file of either desktop comes near this size; a larger file
// is not read.
inline constexpr qsizetype MaximumFileSize = 64 * 1024;

// Reads the preferences of the desktop named by XDG_CURRENT_DESKTOP, or of
// GTK under QT_QPA_PLATFORMTHEME=gtk3: GTK's settings.ini files and the
// theme in GTK_THEME, or KDE's kdeglobals files, in the folders of
// XDG_CONFIG_HOME and XDG_CONFIG_DIRS, the user's first. A file that is not
// a regular one, cannot be read or is larger than MaximumFileSize says
// nothing. Needs no application object; read once at start-up, before Qt
// reads QT_SCALE_FACTOR, and hand the result on.
Preferences read();

// How much the fixed layout grows so that its text grows as the user's
// default font is larger than usual: from 1 (never smaller) to
// MaximumFontScale. Start-up multiplies QT_SCALE_FACTOR by it
// (scale_factor::multiply), so that the whole layout grows the way it does
// on a screen of more dots per inch.
double fontScale(double pointSize);

// A high-contrast theme's palette, and a steady text cursor, when the
// preferences ask for them. Call once the application object exists,
// before its windows.
void applyTo(QApplication& application, const Preferences& preferences);

}  // namespace desktop_settings
