// The values in a dconf database file, where GNOME keeps what gsettings writes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace dconf_database {

// The keys of a dconf database (GVDB, as dconf writes it) by their whole
// path ("/org/gnome/desktop/interface/text-scaling-factor"): doubles as
// double, strings as QString, booleans as bool, 32-bit integers as int;
// values of other types are left out. Nothing when the bytes are not a
// database: a wrong signature, or a table or pointer reaching past the end.
std::optional<QHash<QString, QVariant>> parse(const QByteArray& bytes);

}  // namespace dconf_database
