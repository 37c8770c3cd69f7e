// Watches the IBus daemon as a process, since it is also the bus Qt talks to
// it on: killed, it sends no word of its going, and Qt's connection shows no
// change until Qt asks it something. Its address file, which a new daemon
// rewrites, says when it is back.
#include "platform/input/input_method_fallback.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/process/program_message.h"

namespace {

// The name Qt's IBus input context gives its connection to the daemon.
const QString QtsConnection = QStringLiteral("QIBusProxy");

bool usesIBusDirectly() {
    if (qgetenv("QT_IM_MODULE") != "ibus") {
        return false;
    }
    // Through the portal, as in a Flatpak sandbox, Qt reaches IBus on the
    // session bus instead.
    return !QFileInfo::exists(QStringLiteral("/.flatpak-info")) &&
           !qEnvironmentVariableIsSet("IBUS_USE_PORTAL");
}

// Where the daemon for this display writes its address and process id, as
// IBus and Qt's input context both find it.
QString addressFilePath() {
    if (qEnvironmentVariableIsSet("IBUS_ADDRESS_FILE")) {
        return qEnvironmentVariable("IBUS_ADDRESS_FILE");
    }
    QString host = QStringLiteral("unix");
    QString number;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        number = qEnvironmentVariable("WAYLAND_DISPLAY");
    } else {
        // [host]:number[.screen]
        const QString display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.indexOf(u':');
        if (colon > 0) {
            host = display.left(colon);
        }
        number = display.mid(colon + 1).section(u'.', 0, 0);
    }
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
           QStringLiteral("/ibus/bus/") + QString::fromLatin1(QDBusConnection::localMachineId()) +
           u'-' + host + u'-' + number;
}

// The daemon's process id from its address file, 0 when there is none.
qint64 daemonPid(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // A few short lines; more is not an address file.
    for (const QByteArray& line : file.read(4096).split('\n')) {
        if (line.startsWith("IBUS_DAEMON_PID=")) {
            return line.mid(int(sizeof "IBUS_DAEMON_PID=") - 1).trimmed().toLongLong();
        }
    }
    return 0;
}

}  // namespace

InputMethodFallback::InputMethodFallback() {
    if (!usesIBusDirectly()) {
        return;
    }
    addressFile_ = addressFilePath();
    QCoreApplication::instance()->installEventFilter(this);
    // The folder too: a daemon that comes back may write the file anew.
    addressWatcher_.addPath(QFileInfo(addressFile_).absolutePath());
    connect(&addressWatcher_, &QFileSystemWatcher::fileChanged, this,
            &InputMethodFallback::watchDaemon);
    connect(&addressWatcher_, &QFileSystemWatcher::directoryChanged, this,
            &InputMethodFallback::watchDaemon);
    reconnected_.setInterval(100);
    connect(&reconnected_, &QTimer::timeout, this, [this] {
        // Qt connects anew 100 ms after the address changes, and only then
        // takes keys to the new daemon.
        if (QDBusConnection(QtsConnection).isConnected()) {
            reconnected_.stop();
            program_message::print(QStringLiteral("the input method (IBus) is back"));
            setDirect(false);
        } else if (++reconnectTries_ >= 50) {
            reconnected_.stop();  // Qt did not: keys keep coming straight
        }
    });
    watchDaemon();
}

InputMethodFallback::~InputMethodFallback() {
    daemonEnded_.reset();
    if (daemon_ >= 0) {
        close(daemon_);
    }
}

void InputMethodFallback::watchDaemon() {
    if (QFileInfo::exists(addressFile_) && !addressWatcher_.files().contains(addressFile_)) {
        addressWatcher_.addPath(addressFile_);
    }
    const qint64 pid = daemonPid(addressFile_);
    if (pid <= 0 || pid == daemonPid_) {
        return;
    }
    // The C library's declaration of pidfd_open lacks C linkage in C++.
    const int daemon = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (daemon < 0) {
        return;  // gone already (Qt then does not connect), or no process descriptors here
    }
    daemonEnded_.reset();
    if (daemon_ >= 0) {
        close(daemon_);
    }
    daemon_ = daemon;
    daemonPid_ = pid;
    daemonEnded_ = std::make_unique<QSocketNotifier>(daemon_, QSocketNotifier::Read);
    connect(daemonEnded_.get(), &QSocketNotifier::activated, this, [this] {
        daemonEnded_->setEnabled(false);
        program_message::print(QStringLiteral(
            "the input method (IBus) has ended; keys go straight to the program until it is back"));
        setDirect(true);
    });
    if (direct_) {
        reconnectTries_ = 0;
        reconnected_.start();
    }
}

void InputMethodFallback::setDirect(bool direct) {
    direct_ = direct;
    // Qt asks the focus widget again whether it takes an input method, and
    // keeps the answer for the keys that follow.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool InputMethodFallback::eventFilter(QObject* watched, QEvent* event) {
    if (!direct_ || event->type() != QEvent::InputMethodQuery) {
        return false;
    }
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    if (!(query->queries() & Qt::ImEnabled)) {
        return false;
    }
    if (query->queries() != Qt::ImEnabled) {
        watched->event(query);  // the other answers as the object gives them
    }
    query->setValue(Qt::ImEnabled, false);
    return true;
}
