// The settings portal's ReadAll: the call, and its answer taken apart.
#pragma once

#include <QDBusMessage>

#include <optional>

#include "platform/appearance/portal_values.h"

namespace portal_reply {

inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");

// Makes the answer's type, and QtDBus's own types, known to QtDBus; once is
// enough.
void registerTypes();

// ReadAll for the namespaces read, to a portal that is running: the program
// does not start one.
QDBusMessage readAllCall();

// The values of a ReadAll answer; nothing for an error (no portal, no
// Settings interface, no answer in time) or an answer of another shape.
std::optional<portal_values::Namespaces> namespacesIn(const QDBusMessage& reply);

}  // namespace portal_reply
