// Keys go straight to the widgets while the IBus input method is gone.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

// Qt's IBus input context hands every key to the IBus daemon and drops it
// when no answer comes. Killed, the daemon answers nothing, and until one
// writes a new address Qt keeps asking it: every key is lost. While the
// daemon this program's input context talks to is gone, this tells Qt that
// no widget takes an input method, so that keys are delivered as they are
// typed; once a new daemon is up and Qt has connected to it, input goes
// through the input method again.
class InputMethodFallback : public QObject {
    Q_OBJECT

  public:
    // Watches when the program's input method is IBus (QT_IM_MODULE=ibus,
    // not through the desktop portal); does nothing otherwise. Needs the
    // application object.
    InputMethodFallback();
    ~InputMethodFallback() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Reads the daemon's address file and watches the daemon it names.
    void watchDaemon();
    void setDirect(bool direct);

    QString addressFile_;
    QFileSystemWatcher addressWatcher_;
    // The daemon as a process descriptor, readable once it has ended.
    int daemon_ = -1;
    qint64 daemonPid_ = 0;
    std::unique_ptr<QSocketNotifier> daemonEnded_;
    // After a new address, how often Qt's connection is looked at.
    QTimer reconnected_;
    int reconnectTries_ = 0;
    bool direct_ = false;
};
