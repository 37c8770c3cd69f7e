// The freedesktop, GNOME and KDE keys of the settings portal, each checked for its type and range.
#include "platform/appearance/portal_values.h"

#include <QDBusVariant>

#include "platform/appearance/setting_values.h"

namespace portal_values {
namespace {

using appearance::ColourScheme;

const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString GnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString GnomeAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString KdeGeneral = QStringLiteral("org.kde.kdeglobals.General");
const QString KdeKde = QStringLiteral("org.kde.kdeglobals.KDE");

QVariant unwrapped(QVariant value) {
    // Bounded: a hostile reply could nest deeply.
    for (int depth = 0; depth < 8 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    // A value still wrapped after eight layers comes back as a QDBusVariant, which the type checks
    // in integer, text and flag then refuse.
    return value;
}

// A missing namespace or key gives an invalid QVariant rather than an error, and the type checks
// refuse that too, so callers need not test for presence.
QVariant valueOf(const Namespaces& namespaces, const QString& space, const QString& key) {
    return unwrapped(namespaces.value(space).value(key));
}

// Goes by the stored type instead of asking QVariant to convert, so the string "1", a double or a
// boolean is no integer here.
std::optional<qint64> integer(const QVariant& value) {
    switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return value.toLongLong();
        default:
            return std::nullopt;
    }
}

std::optional<QString> text(const QVariant& value) {
    if (value.userType() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> flag(const QVariant& value) {
    if (value.userType() != QMetaType::Bool) {
        return std::nullopt;
    }
    return value.toBool();
}

// 1 prefers dark, 2 light; 0 and anything else leave it to the theme.
std::optional<ColourScheme> colourScheme(const QVariant& value) {
    // A missing or wrongly typed value is treated as 0, so it ends in the default branch, and
    // settingsFrom goes on to the theme names.
    switch (integer(value).value_or(0)) {
        case 1:
            return ColourScheme::Dark;
        case 2:
            return ColourScheme::Light;
        default:
            return std::nullopt;
    }
}

// Passes a value on to the next check, or the lack of one straight through. The result has the
// type f returns, which must be an optional for the nullopt below to convert to it.
template <typename T, typename F>
auto then(const std::optional<T>& value, F&& f) -> decltype(f(*value)) {
    if (!value) {
        return std::nullopt;
    }
    return f(*value);
}

// Either switch says high contrast: the freedesktop contrast (1 is high),
// GNOME's accessibility switch, a high-contrast theme or colour scheme.
std::optional<bool> highContrast(std::initializer_list<std::optional<bool>> sources) {
    // Stays empty until some source has a value, so "not known" is kept apart from "no". Unset,
    // false, true gives true; unset and false gives false; all unset gives nothing.
    std::optional<bool> result;
    for (const std::optional<bool>& source : sources) {
        if (source) {
            result = result.value_or(false) || *source;
        }
    }
    return result;
}

}  // namespace

// Every namespace that settingsFrom looks up has to be listed here, since this list is what
// ReadAll asks for.
QStringList namespacesRead() {
    return {Appearance, GnomeInterface, GnomeAccessibility, KdeGeneral, KdeKde};
}

appearance::Settings settingsFrom(const Namespaces& namespaces) {
    const auto value = [&namespaces](const QString& space, const char* key) {
        return valueOf(namespaces, space, QLatin1String(key));
    };
    appearance::Settings settings;

    const std::optional<QString> gtkTheme = text(value(GnomeInterface, "gtk-theme"));
    const std::optional<QString> kdeScheme = text(value(KdeGeneral, "ColorScheme"));
    settings.scheme = colourScheme(value(Appearance, "color-scheme"));
    // Theme names count only when the portal states no preference: a color-scheme of 0 with the
    // GTK theme "Adwaita-dark" gives Dark. As themeScheme calls any other non-blank name light,
    // KDE's scheme is reached only when the GTK theme is missing or blank.
    if (!settings.scheme) {
        settings.scheme = then(gtkTheme, setting_values::themeScheme);
    }
    if (!settings.scheme) {
        settings.scheme = then(kdeScheme, setting_values::themeScheme);
    }

    const std::optional<qint64> contrast = integer(value(Appearance, "contrast"));
    // A contrast that is present but not 1 counts as a "no", which another source can still
    // outvote; a missing one has no vote.
    settings.highContrast =
        highContrast({contrast ? std::optional<bool>(*contrast == 1) : std::nullopt,
                      flag(value(GnomeAccessibility, "high-contrast")),
                      then(gtkTheme, setting_values::themeHighContrast),
                      then(kdeScheme, setting_values::themeHighContrast)});

    settings.fontPointSize =
        then(text(value(GnomeInterface, "font-name")), setting_values::gtkFontSize);
    // KDE's font is tried both when GNOME's is missing and when its size was refused.
    if (!settings.fontPointSize) {
        settings.fontPointSize = then(text(value(KdeGeneral, "font")), setting_values::kdeFontSize);
    }
    const QVariant scaling = value(GnomeInterface, "text-scaling-factor");
    if (scaling.userType() == QMetaType::Double) {
        settings.textScaling = setting_values::textScaling(scaling.toDouble());
    }

    settings.cursorBlinks = flag(value(GnomeInterface, "cursor-blink"));
    settings.cursorBlinkTime =
        then(integer(value(GnomeInterface, "cursor-blink-time")), setting_values::blinkTime);
    // KDE's blink rate in milliseconds, a number or its text; 0 keeps the
    // cursor still.
    const QVariant rate = value(KdeKde, "CursorBlinkRate");
    std::optional<qint64> kdeRate = integer(rate);
    // Text that is no number, such as "fast", leaves kdeRate empty, and the GNOME values set above
    // then stand.
    if (!kdeRate && text(rate)) {
        bool ok = false;
        const qint64 number = rate.toString().toLongLong(&ok);
        if (ok) {
            kdeRate = number;
        }
    }
    // Comes last because a KDE rate replaces the GNOME cursor values. 500 gives a blinking cursor
    // with that time; 50 also blinks, but blinkTime refuses it and the time is left unset; 0 stops
    // the blinking and leaves the time alone.
    if (kdeRate) {
        settings.cursorBlinks = *kdeRate != 0;
        if (*kdeRate != 0) {
            settings.cursorBlinkTime = setting_values::blinkTime(*kdeRate);
        }
    }
    return settings;
}

}  // namespace portal_values
