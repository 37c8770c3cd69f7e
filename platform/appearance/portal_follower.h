// The settings portal, asked once without waiting and then listened to.
#pragma once

#include <QDBusMessage>
#include <QDBusVariant>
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
    // SettingChanged from the portal's own name, on the session bus. A
    // portal that is not running is not started for it: the desktops start
    // theirs with the session.
    explicit PortalFollower(QObject* parent);

  signals:
    void settingsChanged(const appearance::Settings& settings);

  private slots:
    void settingChanged(const QString& space, const QString& key, const QDBusVariant& value);

  private:
    void answered(const QDBusMessage& reply);

    portal_values::Namespaces values_;
};

}  // namespace portal_follower
