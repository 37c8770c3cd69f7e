// KDE's announcements that kdeglobals changed.
#pragma once

#include <QDBusMessage>
#include <QObject>

namespace kde_change_signals {

// Emits changed() when Plasma announces, on the session bus, a change of
// its global settings: org.kde.KGlobalSettings.notifyChange on
// /KGlobalSettings, or org.kde.kconfig.notify.ConfigChanged on
// /kdeglobals. Any client of the bus may send them (that is how KDE's own
// settings tools do), and all they cause is a fresh read of the files.
class KdeChangeSignals : public QObject {
    Q_OBJECT

  public:
    explicit KdeChangeSignals(QObject* parent);

  signals:
    void changed();

  private slots:
    void announced(const QDBusMessage& message);
};

}  // namespace kde_change_signals
