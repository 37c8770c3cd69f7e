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

  private:
    Handler onDestroyed_;
    // Windows already gone: the errors Qt gets for still using them (while
    // it hides and destroys its side of them) say nothing new.
    QList<WId> gone_;
};
