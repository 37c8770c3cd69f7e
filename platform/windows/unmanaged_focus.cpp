// Gives the shown window the input focus, and back to its parent on hiding, when no window manager
// does.
#include "platform/windows/unmanaged_focus.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace unmanaged_focus {
namespace {

// A window manager selects SubstructureRedirect on the root window, and only
// one client can; the root's attributes give the union of every client's
// event masks.
bool windowManagerRuns() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return true;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes == nullptr) {
        return true;
    }
    const bool redirected =
        (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    std::free(attributes);
    return redirected;
}

class FocusKeeper : public QObject {
  public:
    explicit FocusKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || windowManagerRuns()) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            // Qt sets the focus once the server has mapped the window.
            window_->activateWindow();
        } else if (event->type() == QEvent::Hide && window_->windowHandle() != nullptr) {
            QWindow* below = window_->windowHandle()->transientParent();
            if (below != nullptr && below->isVisible()) {
                below->requestActivate();
            }
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void takeWhereUnmanaged(QWidget* window) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        new FocusKeeper(window);
    }
}

}  // namespace unmanaged_focus
