// Listening for Plasma's two signals that kdeglobals changed.
#include "platform/appearance/kde_change_signals.h"

#include <QDBusConnection>

namespace kde_change_signals {

// Without a session bus no signal is connected, and the object simply stays silent.
KdeChangeSignals::KdeChangeSignals(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // The empty service name matches any sender. Taking the whole QDBusMessage lets one slot serve
    // both signals, whatever arguments each carries.
    bus.connect(QString(), QStringLiteral("/KGlobalSettings"),
                QStringLiteral("org.kde.KGlobalSettings"), QStringLiteral("notifyChange"), this,
                SLOT(announced(QDBusMessage)));
    bus.connect(QString(), QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"),
                QStringLiteral("ConfigChanged"), this, SLOT(announced(QDBusMessage)));
}

void KdeChangeSignals::announced(const QDBusMessage&) { emit changed(); }

}  // namespace kde_change_signals
