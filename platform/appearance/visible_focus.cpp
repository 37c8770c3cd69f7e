// A focus ring that follows the focus from window to window, and a style that rings a list's
// current line and edges the controls under a high-contrast theme.
#include "platform/appearance/visible_focus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/appearance/contrast.h"
#include "platform/appearance/high_contrast.h"

namespace visible_focus {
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
        const QColor colour = signColour(
            control->palette().color(QPalette::Active, QPalette::Highlight),
            {around->palette().color(QPalette::Active, around->backgroundRole()), faceOf(control)});
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()) - QRegion(inside));
        painter.fillRect(rect(), colour);
    }
};

// Draws the current line's focus sign as a ring of its own, and under a
// high-contrast theme an edge round every button and framed control.
class VisibleControlsStyle : public QProxyStyle {
  public:
    explicit VisibleControlsStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect && (option->state & State_Item)) {
            drawCurrentLine(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if ((element == PE_PanelButtonCommand || element == PE_Frame) && high_contrast::inUse()) {
            drawEdge(option, painter, widget);
        }
    }

  private:
    // Lines that are selected get none: their selection already marks them,
    // and a sign drawn over their text would only make it harder to read.
    static void drawCurrentLine(const QStyleOption* option, QPainter* painter) {
        if (option->state & State_Selected) {
            return;
        }
        const QColor colour =
            signColour(option->palette.color(QPalette::Active, QPalette::Highlight),
                       {option->palette.color(QPalette::Active, QPalette::Base)});
        const QRect line = option->rect;
        painter->save();
        painter->setClipRegion(QRegion(line) - QRegion(line.adjusted(1, 1, -1, -1)));
        painter->fillRect(line, colour);
        painter->restore();
    }

    // The style draws a button's or a frame's edge a shade off the window's
    // colour, which under black on white, and even more under white on
    // black, leaves no edge to be seen. A one-pixel line in the window's
    // text colour shows where the control is.
    static void drawEdge(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
        const QPalette& around = widget != nullptr ? widget->window()->palette() : option->palette;
        const QColor colour = contrast::withContrast(
            around.color(QPalette::Active, QPalette::WindowText),
            around.color(QPalette::Active, QPalette::Window), contrast::SignContrast + 0.25);
        const QRect edge = option->rect;
        painter->save();
        painter->setClipRegion(QRegion(edge) - QRegion(edge.adjusted(1, 1, -1, -1)));
        painter->fillRect(edge, colour);
        painter->restore();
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

QColor signColour(const QColor& highlight, const QList<QColor>& neighbours) {
    // A little past the goal, as the ring may be drawn a colour step off.
    return contrast::withContrastToAll(highlight, neighbours, contrast::SignContrast + 0.25);
}

void install(QApplication& application) {
    QStyle* base = QStyleFactory::create(application.style()->name());
    application.setStyle(new VisibleControlsStyle(base));
    new FocusFollower(application);
}

}  // namespace visible_focus
