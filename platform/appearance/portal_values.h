// What the settings portal's values say about the appearance.
#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include "platform/appearance/appearance.h"

namespace portal_values {

// The portal's settings by namespace, then key, as ReadAll gives them.
using Namespaces = QMap<QString, QVariantMap>;

// The namespaces read: the freedesktop appearance, GNOME's interface and
// accessibility keys, and what the KDE portal serves of kdeglobals.
QStringList namespacesRead();

// The appearance the values say. A value of a type the portal does not give
// that key, or out of its range, says nothing; variants inside variants
// (as Read wraps its value) are unwrapped.
appearance::Settings settingsFrom(const Namespaces& namespaces);

}  // namespace portal_values
