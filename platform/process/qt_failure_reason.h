// Qt's words for a failure, turned into the reason the program gives for stopping.
#pragma once

#include <QString>
#include <QStringList>

namespace qt_failure_reason {

// The reason to give when `message` is Qt saying that its connection to the
// X11 display server or the Wayland compositor broke; empty for any other
// message.
QString lostDisplay(const QString& message);
// The reason for a lost connection to the X11 display server.
QString lostX11Display();

// The reason to give when `message` says a thread could not be started;
// empty for any other message.
QString threadNotStarted(const QString& message);

// The reason start-up failed, from Qt's fatal error and the warnings it gave
// before it.
QString startUpFailed(const QString& fatal, const QStringList& warnings);

}  // namespace qt_failure_reason
