// org.freedesktop.portal.Settings over QtDBus: ReadAll, then SettingChanged.
#include "platform/appearance/portal_follower.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>

#include "platform/appearance/portal_reply.h"

namespace portal_follower {

PortalFollower::PortalFollower(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // With the service named, QtDBus delivers only what the portal's
    // owner sends, not what any client of the bus might.
    bus.connect(portal_reply::Service, portal_reply::Path, portal_reply::Interface,
                QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(portal_reply::readAllCall(), static_cast<int>(ReplyLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                answered(finished->reply());
                finished->deleteLater();
            });
}

void PortalFollower::answered(const QDBusMessage& reply) {
    std::optional<portal_values::Namespaces> read = portal_reply::namespacesIn(reply);
    if (!read) {
        return;
    }
    // A change that came before the answer is newer than it.
    for (auto space = values_.cbegin(); space != values_.cend(); ++space) {
        for (auto key = space->cbegin(); key != space->cend(); ++key) {
            (*read)[space.key()].insert(key.key(), key.value());
        }
    }
    values_ = *read;
    emit settingsChanged(portal_values::settingsFrom(values_));
}
void PortalFollower::settingChanged(const QString& space, const QString& key,
                                    const QDBusVariant& value) {
    if (!portal_values::namespacesRead().contains(space)) {
        return;
    }
    values_[space].insert(key, value.variant());
    emit settingsChanged(portal_values::settingsFrom(values_));
}

}  // namespace portal_follower
