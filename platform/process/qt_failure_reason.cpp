// Reads Qt's messages for the cause of a failure.
#include "platform/process/qt_failure_reason.h"

#include <QRegularExpression>

namespace qt_failure_reason {

// Qt 6.4 prints these as warnings, its Wayland plugin from two threads at
// once, and then ends the process with status 1 itself. The last is its
// Wayland plugin's word for any other error on the connection (a protocol
// error, for which the compositor drops the client), with the system's name
// for it after.
QString lostDisplay(const QString& message) {
    if (message.startsWith(QLatin1String("The X11 connection broke"))) {
        return lostX11Display();
    }
    if (message.startsWith(QLatin1String("The Wayland connection broke"))) {
        return QStringLiteral("lost the connection to the Wayland compositor");
    }
    const QLatin1String failed("The Wayland connection experienced a fatal error");
    if (message.startsWith(failed)) {
        const QString detail = message.mid(failed.size()).trimmed();
        return QStringLiteral("the connection to the Wayland compositor failed") +
               (detail.isEmpty() ? QString() : QLatin1Char(' ') + detail);
    }
    return {};
}

QString lostX11Display() { return QStringLiteral("lost the connection to the X11 display server"); }

QString threadNotStarted(const QString& message) {
    if (!message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        return {};
    }
    return QStringLiteral("a thread could not be started") + message.mid(message.indexOf(u'(') - 1);
}

// Qt's own words for a failed start end in "Reinstalling the application may
// fix this problem", which misleads: the cause is in the warnings before it.
QString startUpFailed(const QString& fatal, const QStringList& warnings) {
    if (!fatal.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        return fatal;
    }
    QStringList reasons;
    for (const QString& warning : warnings) {
        if (warning.contains(QLatin1String("Could not find the Qt platform plugin \"wayland"))) {
            return QStringLiteral(
                "the Wayland platform plugin is missing (install the package qt6-wayland)");
        }
        // "Could not load the Qt platform plugin ... even though it was found"
        // follows the reason it could not.
        if (!warning.startsWith(QLatin1String("Could not load the Qt platform plugin"))) {
            reasons << warning.trimmed().remove(QLatin1String(" in \"\""));
        }
    }
    if (reasons.isEmpty()) {
        for (const QString& warning : warnings) {
            // Its library or one it needs could not be loaded or mapped.
            static const QRegularExpression found(
                QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
            if (const QRegularExpressionMatch plugin = found.match(warning); plugin.hasMatch()) {
                return QStringLiteral(
                           "the Qt platform plugin \"%1\" was found but could not be "
                           "loaded")
                    .arg(plugin.captured(1));
            }
        }
        return QStringLiteral("no display could be opened");
    }
    return reasons.join(QLatin1String("; "));
}

}  // namespace qt_failure_reason
