// Qt's fatal errors as one line and a plain exit status instead of a core dump.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>

// While one exists, a fatal error from Qt prints one line (program_message)
// and ends the process with status 1 instead of aborting with a core dump;
// so does Qt's word that the connection to the display server broke.
// Until started() is called, Qt's warnings are held back: when start-up fails
// they are boiled down into the reason given ("could not connect to display
// :5", a missing Wayland plugin), and once it succeeds they are printed as usual.
class FatalErrorGuard {
  public:
    FatalErrorGuard();
    ~FatalErrorGuard();
    FatalErrorGuard(const FatalErrorGuard&) = delete;
    FatalErrorGuard& operator=(const FatalErrorGuard&) = delete;

    // The windows exist and the event loop is about to run. Once the X11
    // connection that `x11Broken` checks has broken, any message Qt gives is
    // taken for its loss: its X11 plugin learns of the loss only when it next
    // reads its events, and calls made before that warn of their own failures
    // ("exceeds maximum xcb request length 0").
    void started(bool (*x11Broken)() = nullptr);

  private:
    // A message Qt gave while the program was starting.
    struct HeldMessage {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    // Qt takes a plain function as its message handler, which finds the
    // guard in force through `current_`.
    static void handleMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& text);
    void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QString startUpFailure(const QString& fatal) const;

    static FatalErrorGuard* current_;
    FatalErrorGuard* outer_;
    QtMessageHandler previousHandler_;
    // Qt's threads may give messages too.
    mutable std::mutex mutex_;
    bool running_ = false;
    bool (*x11Broken_)() = nullptr;
    QList<HeldMessage> held_;
};
