// Watches a window for its first paint and queues the deferred work behind it.
#include "platform/application/first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget* window, QObject* context, std::function<void()> work)
        : QObject(context), work_(std::move(work)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the frame being painted reaches the screen first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    std::function<void()> work_;
};

}  // namespace

void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> work) {
    new FirstFrameWatch(window, context, std::move(work));
}
