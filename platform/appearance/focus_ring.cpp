// Qt's focus frame, painted as a ring and moved to whichever control has the focus.
#include "platform/appearance/focus_ring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

#include "platform/appearance/sign_colour.h"

namespace focus_ring {
namespace {

// What a control shows as its face: a scroll area's is its viewport's.
QColor faceOf(const QWidget* control) {
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(control)) {
        control = area->viewport();
    }
    return control->palette().color(QPalette::Active, control->backgroundRole());
}

// Qt's focus frame places itself around a control, follows it when it
// moves, and keeps out of the way of the mouse and of screen readers; this
// one paints the band between its edge and the control, which the style
// makes two pixels wide.
class FocusRing : public QFocusFrame {
  public:
    explicit FocusRing(QWidget* parent) : QFocusFrame(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* control = widget();
        if (control == nullptr || parentWidget() == nullptr) {
            return;
        }
        const QPoint at =
            control->mapTo(control->window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        const QRect inside(at, control->size());
        const QWidget* around = parentWidget();
        const QColor colour = sign_colour::against(
            control->palette().color(QPalette::Active, QPalette::Highlight),
            {around->palette().color(QPalette::Active, around->backgroundRole()), faceOf(control)});
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()) - QRegion(inside));
        painter.fillRect(rect(), colour);
    }
};

// Moves the one focus ring to whichever control has the focus.
class FocusFollower : public QObject {
  public:
    explicit FocusFollower(QApplication& application) : QObject(&application) {
        connect(&application, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { follow(now); });
    }

  private:
    void follow(QWidget* control) {
        if (control == nullptr || control->isWindow()) {
            if (ring_) {
                ring_->setWidget(nullptr);
            }
            return;
        }
        // The ring belongs to a window and goes with it; a new one is made
        // when it has gone.
        if (!ring_) {
            ring_ = new FocusRing(control->window());
        }
        ring_->setWidget(control);
        ring_->show();
    }

    QPointer<FocusRing> ring_;
};

}  // namespace

void follow(QApplication& application) { new FocusFollower(application); }

}  // namespace focus_ring
