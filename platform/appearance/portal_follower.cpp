// org.freedesktop.portal.Settings over QtDBus: ReadAll, then SettingChanged.
#include "platform/appearance/portal_follower.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace portal_follower {
namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");

}  // namespace

PortalFollower::PortalFollower(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    qDBusRegisterMetaType<portal_values::Namespaces>();
    // With the service named, QtDBus delivers only what the portal's
    // owner sends, not what any client of the bus might.
    bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("ReadAll"));
    call << portal_values::namespacesRead();
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(call, static_cast<int>(ReplyLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                answered(finished->reply());
                finished->deleteLater();
            });
}

void PortalFollower::answered(const QDBusMessage& reply) {
    // An error (no portal, no Settings, the limit passed) or an answer of
    // another shape says nothing.
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() != QLatin1String("a{sa{sv}}")) {
        return;
    }
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    portal_values::Namespaces read;
    argument >> read;
    // A change that came before the answer is newer than it.
    for (auto space = values_.cbegin(); space != values_.cend(); ++space) {
        for (auto key = space->cbegin(); key != space->cend(); ++key) {
            read[space.key()].insert(key.key(), key.value());
        }
    }
    values_ = read;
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
