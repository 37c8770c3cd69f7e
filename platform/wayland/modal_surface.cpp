// Marks a dialog's surface modal through gtk-shell, on its own event queue beside Qt's.
#include "platform/wayland/modal_surface.h"

#include <qpa/qplatformnativeinterface.h>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>

#include "gtk-shell-client-protocol.h"

namespace modal_surface {
namespace {

// The compositor's gtk_shell1, bound once on a queue of its own, so that
// nothing here runs inside Qt's dispatch of its own queue, nor Qt's code in
// this one's. Null where the compositor has none.
class GtkShell {
  public:
    static GtkShell& instance() {
        static GtkShell shell;
        return shell;
    }

    wl_display* display() const { return display_; }
    gtk_shell1* shell() const { return shell_; }
    wl_event_queue* queue() const { return queue_; }

  private:
    GtkShell() {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        display_ =
            native != nullptr
                ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                : nullptr;
        if (display_ == nullptr) {
            return;
        }
        queue_ = wl_display_create_queue(display_);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<GtkShell*>(data);
                if (self->shell_ == nullptr &&
                    std::strcmp(interface, gtk_shell1_interface.name) == 0) {
                    self->shell_ = static_cast<gtk_shell1*>(
                        wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
                }
            },
            [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        // One round trip lists the globals; a dead connection returns -1
        // at once.
        wl_display_roundtrip_queue(display_, queue_);
        wl_registry_destroy(registry);
    }

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    gtk_shell1* shell_ = nullptr;
};

// Watches one dialog: its window's first frame of every showing is drawn
// after the compositor knows it is modal.
class ModalMark : public QObject {
  public:
    explicit ModalMark(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    ~ModalMark() override {
        if (gtkSurface_ != nullptr) {
            gtk_surface1_destroy(gtkSurface_);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            watch(dialog_->windowHandle());
        } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            mark();
        }
        return false;
    }

  private:
    void watch(QWindow* window) {
        if (window == nullptr || window == window_) {
            return;
        }
        if (window_ != nullptr) {
            window_->removeEventFilter(this);
        }
        window_ = window;
        window->installEventFilter(this);
    }

    // Qt makes a new surface for every showing. Asking twice for one
    // surface's gtk_surface1 is a protocol error, so one is asked for only
    // when the surface is not the one marked last.
    void mark() {
        const GtkShell& gtk = GtkShell::instance();
        if (gtk.shell() == nullptr || !dialog_->isModal() ||
            window_->transientParent() == nullptr) {
            return;
        }
        auto* surface = static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface",
                                                                                window_));
        if (surface == nullptr ||
            (surface == markedSurface_ &&
             wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface)) == markedId_)) {
            return;
        }
        if (gtkSurface_ != nullptr) {
            gtk_surface1_destroy(gtkSurface_);
        }
        gtkSurface_ = gtk_shell1_get_gtk_surface(gtk.shell(), surface);
        gtk_surface1_set_modal(gtkSurface_);
        markedSurface_ = surface;
        markedId_ = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface));
        // What the compositor sent on this queue (gtk_surface1.configure,
        // which nothing here reads) is let go rather than kept.
        wl_display_dispatch_queue_pending(gtk.display(), gtk.queue());
    }

    QWidget* dialog_;
    QPointer<QWindow> window_;
    gtk_surface1* gtkSurface_ = nullptr;
    const wl_surface* markedSurface_ = nullptr;
    uint32_t markedId_ = 0;
};

}  // namespace

void markWhenShown(QWidget* dialog) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new ModalMark(dialog);
    }
}

}  // namespace modal_surface
