// Frame-aware placement and the answer a fixed-size window gives to a maximise request.
#include "platform/windows/window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace window_frame {
namespace {

// A compositor that insists on the maximised state (a kiosk's, which
// maximises every window) answers each refusal at once with the same
// request. After this many refusals in a row the window takes the state
// rather than go round for ever, and shows its fixed layout in the middle.
constexpr int RefusalsBeforeGivingIn = 3;
// Requests closer together than this are the compositor insisting; a user
// asking again takes longer.
constexpr qint64 InsistingWithinMs = 1000;

// Watches one window. Qt's own title bar on Wayland asks the compositor to
// maximise whatever the window's size limits say; the compositor then
// insists on its size. So the limits are lifted the moment the request is
// made, the maximised size is accepted, the normal state is requested at
// once, and the limits come back when the window is at its own size again.
class MaximiseRefusal : public QObject {
  public:
    explicit MaximiseRefusal(QWidget* window)
        : QObject(window), window_(window), fixedSize_(window->maximumSize()) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Show:
                watchWindowHandle();
                break;
            case QEvent::WindowStateChange:
                if (window_->windowState() & Qt::WindowMaximized) {
                    if (!givenIn_ && insisted()) {
                        giveIn();
                    }
                    if (!givenIn_) {
                        // Queued, so that Qt finishes applying the state first.
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                window_->setWindowState(window_->windowState() &
                                                        ~Qt::WindowMaximized);
                            },
                            Qt::QueuedConnection);
                    }
                } else {
                    givenIn_ = false;
                    restoreLimitsAt(window_->size());
                }
                break;
            case QEvent::Resize:
                placeContentIn(static_cast<QResizeEvent*>(event)->size());
                restoreLimitsAt(static_cast<QResizeEvent*>(event)->size());
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // Counts one more refusal; true once the compositor has insisted on
    // the state more than RefusalsBeforeGivingIn times in a row.
    bool insisted() {
        if (lastRefusal_.isValid() && lastRefusal_.elapsed() < InsistingWithinMs) {
            ++refusalsInARow_;
        } else {
            refusalsInARow_ = 1;
        }
        lastRefusal_.start();
        return refusalsInARow_ > RefusalsBeforeGivingIn;
    }

    // Takes the maximised state. The compositor's size was cut to the
    // window's limits when it came, the limits having been restored after
    // the last refusal, and it does not come again: the window takes the
    // room the screen has for windows, as a maximised one.
    void giveIn() {
        givenIn_ = true;
        lifted_ = true;
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QWindow* handle = window_->windowHandle();
        const QMargins frame = handle != nullptr ? handle->frameMargins() : margins(window_);
        window_->resize(window_->screen()->availableGeometry().size().shrunkBy(frame));
    }

    // Back to the fixed size once the window is normal and at that size
    // again; not sooner, or the window would shrink before the compositor
    // has agreed to the normal state.
    void restoreLimitsAt(QSize size) {
        if (lifted_ && !(window_->windowState() & Qt::WindowMaximized) && size == fixedSize_) {
            lifted_ = false;
            window_->setMaximumSize(fixedSize_);
        }
    }

    // The controls sit where they were laid out when the window has its own
    // size, and that layout is centred in a larger one.
    void placeContentIn(QSize size) {
        const QSize extra = (size - fixedSize_).expandedTo(QSize(0, 0));
        const QPoint offset(extra.width() / 2, extra.height() / 2);
        if (offset == offset_) {
            return;
        }
        for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow()) {
                child->move(child->pos() - offset_ + offset);
            }
        }
        offset_ = offset;
    }

    void watchWindowHandle() {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || handle == watched_) {
            return;
        }
        watched_ = handle;
        // Emitted as the request is made, before the compositor answers.
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized && !lifted_) {
                lifted_ = true;
                window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
        });
    }

    QWidget* window_;
    QPointer<QWindow> watched_;
    QSize fixedSize_;
    bool lifted_ = false;
    // The compositor insisted, and the window stays maximised until it is
    // told otherwise.
    bool givenIn_ = false;
    int refusalsInARow_ = 0;
    QElapsedTimer lastRefusal_;
    // How far the controls are from where they were laid out.
    QPoint offset_;
};

// Half of `room`, a half rounded up (towards the bottom right), whatever
// the sign: truncating leaves every odd difference half a pixel short,
// which at 2x, added to the half pixel Qt rounds a frame's odd margin by,
// puts the frame 1.5 device pixels off centre.
int halfOf(int room) { return static_cast<int>(std::floor(room / 2.0 + 0.5)); }

// Moves a window's frame inside its screen, as near `wanted` as it fits.
void moveFrameInside(QWidget* window, QPoint wanted) {
    const QSize frame = window->size().grownBy(margins(window));
    const QPoint placed = placeInside(wanted, frame, window->screen()->availableGeometry());
    if (placed != window->frameGeometry().topLeft()) {
        window->move(placed);
    }
}

// Places a window once more, on its first move after it has been framed.
class PlacementOnceFramed : public QObject {
  public:
    explicit PlacementOnceFramed(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Move && !margins(window_).isNull()) {
            window_->removeEventFilter(this);
            // Once the move is over: while it is delivered, some platforms
            // (Qt's offscreen one) still report the frame at the client's
            // place less the margins, not where it is going to be.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    moveFrameInside(window_, window_->frameGeometry().topLeft());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

QMargins margins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QPoint placeInside(QPoint wanted, QSize size, const QRect& available) {
    QRect placed(wanted, size);
    placed.moveRight(qMin(placed.right(), available.right()));
    placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    placed.moveLeft(qMax(placed.left(), available.left()));
    placed.moveTop(qMax(placed.top(), available.top()));
    return placed.topLeft();
}

void keepFrameOnScreen(QWidget* window, QPoint wanted) {
    moveFrameInside(window, wanted);
    new PlacementOnceFramed(window);
}

QPoint centreIn(QSize size, const QRect& area) {
    return {area.left() + halfOf(area.width() - size.width()),
            area.top() + halfOf(area.height() - size.height())};
}

void centreOnWorkingScreen(QWidget* dialog, const QWidget* framedLike) {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* target = active != nullptr ? active->screen() : dialog->screen();
    QMargins frame = margins(dialog);
    if (frame.isNull() && framedLike != nullptr) {
        frame = margins(framedLike);
    }
    const QPoint frameAt = centreIn(dialog->size().grownBy(frame), target->availableGeometry());
    dialog->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), dialog->size()));
}

void refuseMaximise(QWidget* window) { new MaximiseRefusal(window); }

}  // namespace window_frame
