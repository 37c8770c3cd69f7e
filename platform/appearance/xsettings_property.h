// The _XSETTINGS_SETTINGS property a settings manager keeps on X11, read from its bytes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <optional>

#include "platform/appearance/appearance.h"

namespace xsettings_property {

// The settings by name: an integer as int, a string as QString (UTF-8),
// a colour as QColor. Nothing at all when the bytes are not a whole
// property: a byte order other than the two allowed, a setting of an
// unknown type, or a length that reaches past the end.
std::optional<QHash<QByteArray, QVariant>> parse(const QByteArray& bytes);

// What GTK's settings among them say: Net/ThemeName, Gtk/FontName,
// Net/CursorBlink, Net/CursorBlinkTime. (Xft/DPI is Qt's own to follow.)
appearance::Settings settingsFrom(const QHash<QByteArray, QVariant>& values);

}  // namespace xsettings_property
