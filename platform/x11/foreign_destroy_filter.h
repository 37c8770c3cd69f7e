// Notices when another X client destroys one of the program's windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QWindow>

#include <functional>

// On X11 any client may destroy any window (xdotool windowclose, xkill -id).
// Qt does not notice, so without this the program would run on with no
// window and no way to end it. Other platforms never deliver such events.
class ForeignDestroyFilter : public QAbstractNativeEventFilter {
  public:
    using Handler = std::function<void(WId window)>;

    explicit ForeignDestroyFilter(Handler onDestroyed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether the X server is still there a moment later, checked after a
    // window was destroyed. As mutter stops, the program's windows are
    // destroyed with mutter's frames round them, and its Xwayland goes a
    // moment later: that is the display going away, which Qt goes on to
    // report as a lost connection, not another client's doing. Blocks for
    // up to two seconds.
    static bool serverStays();

  private:
    Handler onDestroyed_;
    // Windows already gone: the errors Qt gets for still using them (while
    // it hides and destroys its side of them) say nothing new.
    QList<WId> gone_;
};
