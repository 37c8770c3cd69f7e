// Reading GTK's settings.ini and KDE's kdeglobals: small regular files, in the key-file format.
#include "platform/appearance/settings_files.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/appearance/dconf_database.h"
#include "platform/appearance/setting_values.h"

namespace settings_files {
namespace {

QString environment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The user's configuration folder first, then the system's, as the XDG base
// directory rules order them.
QStringList configFolders() {
    QString home = environment("XDG_CONFIG_HOME");
    if (home.isEmpty()) {
        home = QDir::homePath() + QStringLiteral("/.config");
    }
    QString system = environment("XDG_CONFIG_DIRS");
    if (system.isEmpty()) {
        system = QStringLiteral("/etc/xdg");
    }
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The whole of a settings file, or nothing. Only a regular file is read,
// and only one no larger than `limit`: a FIFO in its place is not
// waited on (it is opened without blocking), a link to a device is not read
// without end, and a file that large is no settings file. Any error means the
// file says nothing.
QByteArray readFileBytes(const QString& path, qsizetype limit) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return {};
    }
    QByteArray content;
    struct stat status {};
    bool whole = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (whole) {
        // One byte more than allowed, to notice a file that is too large.
        content.resize(limit + 1);
        qsizetype filled = 0;
        while (filled < content.size()) {
            const ssize_t got = ::read(descriptor, content.data() + filled,
                                       static_cast<size_t>(content.size() - filled));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                whole = got == 0;
                break;
            }
            filled += got;
        }
        whole = whole && filled <= limit;
        content.truncate(filled);
    }
    ::close(descriptor);
    return whole ? content : QByteArray();
}

QString readSettingsFile(const QString& path) {
    return QString::fromUtf8(readFileBytes(path, MaximumFileSize));
}

// The settings files among `paths` that could be read, each read once.
QStringList readSettingsFiles(const QStringList& paths) {
    QStringList contents;
    for (const QString& path : paths) {
        if (QString content = readSettingsFile(path); !content.isEmpty()) {
            contents << content;
        }
    }
    return contents;
}

// One value of a settings file in the key-file format both desktops use
// ("[Group]", then "key=value"); empty when the key is missing.
QString keyFileValue(const QString& content, const QString& group, const QString& key) {
    QString current;
    for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).toString();
        } else if (current == group && !line.startsWith(QLatin1Char('#'))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0 && line.left(equals).trimmed() == key) {
                QStringView value = line.mid(equals + 1).trimmed();
                if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
                    value.endsWith(QLatin1Char('"'))) {
                    value = value.mid(1, value.size() - 2);
                }
                return value.toString();
            }
        }
    }
    return {};
}

// The first of the files that sets the key, the user's before the system's.
QString firstValue(const QStringList& contents, const QString& group, const QString& key) {
    for (const QString& content : contents) {
        const QString value = keyFileValue(content, group, key);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

// Whether the platform theme would be GTK's or KDE's: the one asked for, or
// the one Qt chooses for the desktop.
bool desktopIs(const QStringList& names) {
    const QStringList desktops =
        environment("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (desktops.contains(name)) {
            return true;
        }
    }
    return false;
}

bool usesGtk() {
    const QString theme = environment("QT_QPA_PLATFORMTHEME");
    if (!theme.isEmpty()) {
        return theme == QLatin1String("gtk3");
    }
    return desktopIs({QStringLiteral("GNOME"), QStringLiteral("X-CINNAMON"),
                      QStringLiteral("UNITY"), QStringLiteral("MATE"), QStringLiteral("XFCE"),
                      QStringLiteral("LXDE")});
}

bool usesKde() {
    const QString theme = environment("QT_QPA_PLATFORMTHEME");
    if (!theme.isEmpty()) {
        return theme == QLatin1String("kde");
    }
    return desktopIs({QStringLiteral("KDE")});
}

QStringList gtkFiles() {
    QStringList paths;
    for (const QString& folder : configFolders()) {
        paths << folder + QStringLiteral("/gtk-3.0/settings.ini");
    }
    paths << QStringLiteral("/etc/gtk-3.0/settings.ini");
    return paths;
}

appearance::Settings readGtk() {
    const QStringList files = readSettingsFiles(gtkFiles());
    const auto value = [&files](const char* key) {
        return firstValue(files, QStringLiteral("Settings"), QLatin1String(key));
    };

    appearance::Settings settings;
    settings.fontPointSize = setting_values::gtkFontSize(value("gtk-font-name"));
    settings.cursorBlinks = setting_values::boolean(value("gtk-cursor-blink"));
    bool ok = false;
    const int blinkTime = value("gtk-cursor-blink-time").toInt(&ok);
    if (ok) {
        settings.cursorBlinkTime = setting_values::blinkTime(blinkTime);
    }
    const QString theme = value("gtk-theme-name");
    settings.scheme = setting_values::themeScheme(theme);
    settings.highContrast = setting_values::themeHighContrast(theme);
    if (setting_values::boolean(value("gtk-application-prefer-dark-theme")).value_or(false)) {
        settings.scheme = appearance::ColourScheme::Dark;
    }
    return settings;
}

appearance::Settings readKde() {
    QStringList paths;
    for (const QString& folder : configFolders()) {
        paths << folder + QStringLiteral("/kdeglobals");
    }
    const QStringList files = readSettingsFiles(paths);
    appearance::Settings settings;
    settings.fontPointSize = setting_values::kdeFontSize(
        firstValue(files, QStringLiteral("General"), QStringLiteral("font")));
    const QString scheme =
        firstValue(files, QStringLiteral("General"), QStringLiteral("ColorScheme"));
    settings.scheme = setting_values::themeScheme(scheme);
    settings.highContrast = setting_values::themeHighContrast(scheme);
    // KDE's blink rate in milliseconds; 0 keeps the cursor still.
    bool ok = false;
    const int rate =
        firstValue(files, QStringLiteral("KDE"), QStringLiteral("CursorBlinkRate")).toInt(&ok);
    if (ok) {
        settings.cursorBlinks = rate != 0;
        if (rate != 0) {
            settings.cursorBlinkTime = setting_values::blinkTime(rate);
        }
    }
    return settings;
}

}  // namespace

appearance::Settings readDconf() {
    const std::optional<QHash<QString, QVariant>> values = dconf_database::parse(readFileBytes(
        configFolders().constFirst() + QStringLiteral("/dconf/user"), MaximumDconfFileSize));
    if (!values) {
        return {};
    }
    const auto value = [&values](const char* key) {
        return values->value(QStringLiteral("/org/gnome/desktop/") + QLatin1String(key));
    };
    const auto text = [&value](const char* key) -> std::optional<QString> {
        const QVariant found = value(key);
        if (found.userType() != QMetaType::QString) {
            return std::nullopt;
        }
        return found.toString();
    };
    appearance::Settings settings;
    if (const auto font = text("interface/font-name")) {
        settings.fontPointSize = setting_values::gtkFontSize(*font);
    }
    if (const QVariant scaling = value("interface/text-scaling-factor");
        scaling.userType() == QMetaType::Double) {
        settings.textScaling = setting_values::textScaling(scaling.toDouble());
    }
    if (const auto theme = text("interface/gtk-theme")) {
        settings.scheme = setting_values::themeScheme(*theme);
        settings.highContrast = setting_values::themeHighContrast(*theme);
    }
    if (const auto scheme = text("interface/color-scheme")) {
        if (*scheme == QLatin1String("prefer-dark")) {
            settings.scheme = appearance::ColourScheme::Dark;
        } else if (*scheme == QLatin1String("prefer-light")) {
            settings.scheme = appearance::ColourScheme::Light;
        }
    }
    if (const QVariant high = value("a11y/interface/high-contrast");
        high.userType() == QMetaType::Bool && high.toBool()) {
        settings.highContrast = true;
    }
    if (const QVariant blink = value("interface/cursor-blink");
        blink.userType() == QMetaType::Bool) {
        settings.cursorBlinks = blink.toBool();
    }
    if (const QVariant time = value("interface/cursor-blink-time");
        time.userType() == QMetaType::Int) {
        settings.cursorBlinkTime = setting_values::blinkTime(time.toInt());
    }
    return settings;
}

appearance::Settings read() {
    if (usesGtk()) {
        return readGtk();
    }
    if (usesKde()) {
        return readKde();
    }
    return {};
}

QStringList filesWithoutChangeSignal() { return usesGtk() ? gtkFiles() : QStringList(); }

bool readsGnome() { return usesGtk(); }

bool readsKde() { return !usesGtk() && usesKde(); }

}  // namespace settings_files
