// Follows a modal dialog's windows on Wayland: minimised with it, brought back above it.
#include "platform/windows/minimise_together.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace minimise_together {
namespace {

// Qt takes a window as no longer shown once the compositor has not asked it
// for a frame for 100 ms; a minimised one stays that way, while a busy
// compositor is only late. So a dialog counts as minimised only after this.
constexpr int UnseenForMs = 300;
// How long to wait for the compositor to show a fresh frame of the dialog.
constexpr int FrameWaitMs = 3000;
// How long to wait for the compositor to hand the dialog the focus when
// asked to; mutter grants it only in answer to a key or button press.
constexpr int ActivationWaitMs = 600;
// The follower's name among the dialog's children.
constexpr char FollowerName[] = "minimise_together::Follower";

class Follower : public QObject {
  public:
    Follower(QWidget* dialog, QWidget* focusOnReturn)
        : QObject(dialog), dialog_(dialog), focusOnReturn_(focusOnReturn) {
        setObjectName(QLatin1String(FollowerName));
        unseen_.setSingleShot(true);
        unseen_.setInterval(UnseenForMs);
        unseen_.callOnTimeout(this, [this] {
            if (isUp() && !window()->isExposed() && QGuiApplication::focusWindow() != window()) {
                minimiseParent();
            }
        });
        frameWait_.setSingleShot(true);
        frameWait_.setInterval(FrameWaitMs);
        activationWait_.setSingleShot(true);
        activationWait_.setInterval(ActivationWaitMs);
        activationWait_.callOnTimeout(this, [this] {
            if (isUp() && QGuiApplication::focusWindow() != window()) {
                showAfresh();
            }
        });
        dialog->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Follower::focusMoved);
    }

    // Whether the dialog was closed only to be shown again; asking clears it.
    bool takeShowAgain() { return std::exchange(showAgain_, false); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_) {
            if (event->type() == QEvent::Show) {
                watch(dialog_->windowHandle());
            } else if (event->type() == QEvent::Hide) {
                parentMinimised_ = false;
                unseen_.stop();
                frameWait_.stop();
                activationWait_.stop();
            }
        } else if (watched == watched_ && isUp()) {
            if (event->type() == QEvent::Expose) {
                if (watched_->isExposed()) {
                    unseen_.stop();
                } else if (QGuiApplication::focusWindow() != watched_) {
                    unseen_.start();
                }
            } else if (event->type() == QEvent::UpdateRequest && frameWait_.isActive()) {
                // The compositor asked for the frame drawn after the window
                // below took the focus: the dialog is on screen.
                frameWait_.stop();
                if (QGuiApplication::focusWindow() == parent()) {
                    bringBack();
                }
            }
        }
        return false;
    }

  private:
    QWindow* window() const { return dialog_->windowHandle(); }
    QWindow* parent() const { return window() != nullptr ? window()->transientParent() : nullptr; }
    bool isUp() const { return dialog_->isVisible() && dialog_->isModal() && parent() != nullptr; }

    void watch(QWindow* window) {
        if (window == watched_ || window == nullptr) {
            return;
        }
        if (watched_ != nullptr) {
            watched_->removeEventFilter(this);
            disconnect(watched_, nullptr, this, nullptr);
        }
        watched_ = window;
        window->installEventFilter(this);
        // Qt's own title bar minimises through the window's state.
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized && isUp()) {
                minimiseParent();
            }
        });
    }

    void focusMoved(QWindow* now) {
        if (!isUp() || now == nullptr) {
            return;
        }
        if (now == parent()) {
            if (parentMinimised_) {
                // The window below is back, and the dialog still minimised
                // or just brought back with it.
                parentMinimised_ = false;
                bringBack();
                return;
            }
            // Either a click on the window below, or the compositor
            // minimised the dialog and handed the focus down. A fresh frame
            // tells which: it is asked for only while the dialog is shown.
            dialog_->repaint();
            window()->requestUpdate();
            frameWait_.start();
        } else if (now == window() && parentMinimised_) {
            // The dialog is back; the window below may still be minimised.
            parentMinimised_ = false;
            unseen_.stop();
            if (!parent()->isExposed()) {
                parent()->requestActivate();
            }
            // Or it has the focus and is still minimised: mutter hands the
            // focus to a dialog it knows is modal when the window below
            // comes back, and leaves the dialog where it was. Shown afresh,
            // it comes back above that window.
            if (!window()->isExposed()) {
                showAfresh();
            }
        }
    }

    void minimiseParent() {
        if (parentMinimised_) {
            return;
        }
        parentMinimised_ = true;
        frameWait_.stop();
        parent()->showMinimized();
    }

    void bringBack() {
        dialog_->activateWindow();
        if (focusOnReturn_ != nullptr) {
            focusOnReturn_->setFocus(Qt::ActiveWindowFocusReason);
        }
        activationWait_.start();
    }

    // A new window of the focused program gets the focus, and is not
    // minimised: the dialog is closed and shown again, as a new window.
    void showAfresh() {
        showAgain_ = true;
        dialog_->hide();
    }

    QWidget* dialog_;
    QPointer<QWidget> focusOnReturn_;
    QPointer<QWindow> watched_;
    bool parentMinimised_ = false;
    // Runs while the dialog is not shown and not focused, until it counts as minimised.
    QTimer unseen_;
    // Runs while the dialog's fresh frame is awaited.
    QTimer frameWait_;
    // Runs while the focus the dialog asked for is awaited.
    QTimer activationWait_;
    bool showAgain_ = false;
};

}  // namespace

void keepWithParent(QDialog* dialog, QWidget* focusOnReturn) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new Follower(dialog, focusOnReturn);
    }
}

int exec(QDialog* dialog) {
    // Found by name: the class has no meta-object of its own to cast by.
    auto* follower = static_cast<Follower*>(
        dialog->findChild<QObject*>(QLatin1String(FollowerName), Qt::FindDirectChildrenOnly));
    for (;;) {
        const int result = dialog->QDialog::exec();
        if (follower == nullptr || !follower->takeShowAgain()) {
            return result;
        }
    }
}

}  // namespace minimise_together
