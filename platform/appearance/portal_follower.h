// The settings portal, asked without waiting and then listened to, whichever process owns it.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <chrono>

#include "platform/appearance/appearance.h"
#include "platform/appearance/portal_values.h"

namespace portal_follower {

// Long enough for a portal that starts its back ends; the answer is
// waited for by nothing, so a portal that never answers costs nothing.
inline constexpr std::chrono::milliseconds ReplyLimit{5000};

class PortalFollower : public QObject {
    Q_OBJECT

  public:
    // Reads the portal's settings with ReadAll and listens for
    // SettingChanged from the connection that answered, on `bus`. A portal
    // that is not running is not started for it (the desktops start theirs
    // with the session); one that starts later, or again after it ended, is
    // asked in the same way as soon as it owns its name, and then only it is
    // listened to. While no portal runs, what the last one said stays.
    PortalFollower(const QDBusConnection& bus, QObject* parent);

  signals:
    void settingsChanged(const appearance::Settings& settings);

  private slots:
    // SettingChanged(namespace, key, value).
    void settingChanged(const QDBusMessage& message);

  private:
    void ask();
    void ownerChanged(const QString& owner);
    void answered(const QDBusMessage& reply);

    QDBusConnection bus_;
    // The number of the last ReadAll sent: an answer to an earlier one, from
    // a portal since replaced, is no longer wanted.
    quint64 asked_ = 0;
    portal_values::Namespaces values_;
    // The portal's connection on the bus, as its answer came from: only it
    // is listened to.
    QString portal_;
    // Changes that came before the answer, which may be older than they.
    struct Change {
        QString sender;
        QString space;
        QString key;
        QVariant value;
    };
    QList<Change> early_;
};

}  // namespace portal_follower
