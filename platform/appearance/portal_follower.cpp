// org.freedesktop.portal.Settings over QtDBus: ReadAll, then SettingChanged, again for each new
// owner.
#include "platform/appearance/portal_follower.h"

#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#include "platform/appearance/portal_reply.h"

namespace portal_follower {

PortalFollower::PortalFollower(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) {
        return;
    }
    // Any client of the bus may send this signal; settingChanged() takes it
    // only from the connection that answered ReadAll.
    bus_.connect(QString(), portal_reply::Path, portal_reply::Interface,
                 QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
    // Watched before the first question, so that a portal starting in
    // between is asked too. The bus tells of owners; it starts nobody.
    auto* owners = new QDBusServiceWatcher(portal_reply::Service, bus_,
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
    ask();
}

void PortalFollower::ask() {
    const quint64 asked = ++asked_;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(portal_reply::readAllCall(), static_cast<int>(ReplyLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* finished) {
                if (asked == asked_) {
                    answered(finished->reply());
                }
                finished->deleteLater();
            });
}

void PortalFollower::ownerChanged(const QString& owner) {
    // Until the new owner answers, none is listened to; the values stay.
    portal_.clear();
    early_.clear();
    if (owner.isEmpty()) {
        ++asked_;
    } else {
        ask();
    }
}

void PortalFollower::answered(const QDBusMessage& reply) {
    std::optional<portal_values::Namespaces> read = portal_reply::namespacesIn(reply);
    if (!read) {
        return;
    }
    values_ = *read;
    portal_ = reply.service();
    for (const Change& change : std::as_const(early_)) {
        if (change.sender == portal_) {
            values_[change.space].insert(change.key, change.value);
        }
    }
    early_.clear();
    emit settingsChanged(portal_values::settingsFrom(values_));
}

void PortalFollower::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != QLatin1String("ssv") || arguments.size() != 3) {
        return;
    }
    const QString space = arguments.at(0).toString();
    const QString key = arguments.at(1).toString();
    if (!portal_values::namespacesRead().contains(space)) {
        return;
    }
    if (portal_.isEmpty()) {
        // Kept for the answer, within a bound: a portal that never answers
        // must not make the program keep every change.
        if (early_.size() < 64) {
            early_.append({message.service(), space, key, arguments.at(2)});
        }
        return;
    }
    if (message.service() != portal_) {
        return;
    }
    values_[space].insert(key, arguments.at(2));
    emit settingsChanged(portal_values::settingsFrom(values_));
}

}  // namespace portal_follower
