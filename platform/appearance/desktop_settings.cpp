// Reading GTK's settings.ini and KDE's kdeglobals, and applying what they ask for.
#include "platform/appearance/desktop_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QStyleHints>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/appearance/high_contrast.h"

namespace desktop_settings {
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
// and only one no larger than MaximumFileSize: a FIFO in its place is not
// waited on (it is opened without blocking), a link to a device is not read
// without end, and a file that large is no settings file. Any error means the
// file says nothing.
QString readSettingsFile(const QString& path) {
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
        content.resize(MaximumFileSize + 1);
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
        whole = whole && filled <= MaximumFileSize;
        content.truncate(filled);
    }
    ::close(descriptor);
    return whole ? QString::fromUtf8(content) : QString();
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

bool isFalse(const QString& value) {
    return value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
           value == QLatin1String("0");
}

// The size in points at the end of a GTK font name, "Cantarell Bold 16" or
// "Sans 20px"; 0 without one.
double gtkFontSize(const QString& name) {
    QString size = name.section(QLatin1Char(' '), -1);
    const bool pixels = size.endsWith(QLatin1String("px"));
    if (pixels) {
        size.chop(2);
    }
    bool ok = false;
    const double value = size.toDouble(&ok);
    if (!ok || value <= 0 || name.indexOf(QLatin1Char(' ')) < 0) {
        return 0;
    }
    return pixels ? value * 72 / 96 : value;
}

// KDE writes a font as Qt's font description, "Noto Sans,14,-1,5,50,...":
// the point size, or -1 and the pixel size after it.
double kdeFontSize(const QString& description) {
    const QStringList fields = description.split(QLatin1Char(','));
    if (fields.size() < 3) {
        return 0;
    }
    const double points = fields.at(1).toDouble();
    if (points > 0) {
        return points;
    }
    const double pixels = fields.at(2).toDouble();
    return pixels > 0 ? pixels * 72 / 96 : 0;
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

Preferences readGtk() {
    QStringList paths;
    for (const QString& folder : configFolders()) {
        paths << folder + QStringLiteral("/gtk-3.0/settings.ini");
    }
    paths << QStringLiteral("/etc/gtk-3.0/settings.ini");
    const QStringList files = readSettingsFiles(paths);
    const QString group = QStringLiteral("Settings");

    Preferences preferences;
    preferences.fontPointSize =
        gtkFontSize(firstValue(files, group, QStringLiteral("gtk-font-name")));
    preferences.cursorBlinks =
        !isFalse(firstValue(files, group, QStringLiteral("gtk-cursor-blink")));
    // GTK_THEME, "name" or "name:variant", wins over the settings.
    QString theme = environment("GTK_THEME");
    bool dark = theme.section(QLatin1Char(':'), 1) == QLatin1String("dark");
    theme = theme.section(QLatin1Char(':'), 0, 0);
    if (theme.isEmpty()) {
        theme = firstValue(files, group, QStringLiteral("gtk-theme-name"));
        const QString preferDark =
            firstValue(files, group, QStringLiteral("gtk-application-prefer-dark-theme"));
        dark = !preferDark.isEmpty() && !isFalse(preferDark);
    }
    if (theme == QLatin1String("HighContrastInverse") ||
        (theme == QLatin1String("HighContrast") && dark)) {
        preferences.contrast = Contrast::HighInverse;
    } else if (theme == QLatin1String("HighContrast")) {
        preferences.contrast = Contrast::High;
    }
    return preferences;
}

Preferences readKde() {
    QStringList paths;
    for (const QString& folder : configFolders()) {
        paths << folder + QStringLiteral("/kdeglobals");
    }
    const QStringList files = readSettingsFiles(paths);
    Preferences preferences;
    preferences.fontPointSize =
        kdeFontSize(firstValue(files, QStringLiteral("General"), QStringLiteral("font")));
    // KDE's blink rate in milliseconds; 0 keeps the cursor still.
    const QString rate =
        firstValue(files, QStringLiteral("KDE"), QStringLiteral("CursorBlinkRate"));
    preferences.cursorBlinks = rate.isEmpty() || rate.toInt() != 0;
    return preferences;
}

}  // namespace

Preferences read() {
    if (usesGtk()) {
        return readGtk();
    }
    if (usesKde()) {
        return readKde();
    }
    return {};
}

double fontScale(double pointSize) {
    return qBound(1.0, pointSize / UsualPointSize, MaximumFontScale);
}

void applyTo(QApplication& application, const Preferences& preferences) {
    if (preferences.contrast != Contrast::Usual) {
        application.setPalette(
            high_contrast::palette(preferences.contrast == Contrast::HighInverse));
        high_contrast::setInUse(true);
    }
    if (!preferences.cursorBlinks) {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
}

}  // namespace desktop_settings
