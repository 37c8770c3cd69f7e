// The current line's ring and the controls' edges under a high-contrast theme.
#include "platform/appearance/visible_controls_style.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "platform/appearance/high_contrast.h"
#include "platform/appearance/sign_colour.h"

namespace {

// A line one pixel wide just inside `rect`.
void drawOutline(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setClipRegion(QRegion(rect) - QRegion(rect.adjusted(1, 1, -1, -1)));
    painter->fillRect(rect, colour);
    painter->restore();
}

// Lines that are selected get none: their selection already marks them,
// and a sign drawn over their text would only make it harder to read.
void drawCurrentLine(const QStyleOption* option, QPainter* painter) {
    if (option->state & QStyle::State_Selected) {
        return;
    }
    drawOutline(painter, option->rect,
                sign_colour::against(option->palette.color(QPalette::Active, QPalette::Highlight),
                                     {option->palette.color(QPalette::Active, QPalette::Base)}));
}

// The style draws a button's or a frame's edge a shade off the window's
// colour, which under black on white, and even more under white on
// black, leaves no edge to be seen. A one-pixel line in the window's
// text colour shows where the control is.
void drawEdge(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
    const QPalette& around = widget != nullptr ? widget->window()->palette() : option->palette;
    drawOutline(painter, option->rect,
                sign_colour::against(around.color(QPalette::Active, QPalette::WindowText),
                                     {around.color(QPalette::Active, QPalette::Window)}));
}

}  // namespace

void VisibleControlsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect && (option->state & State_Item)) {
        drawCurrentLine(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element == PE_PanelButtonCommand || element == PE_Frame) && high_contrast::inUse()) {
        drawEdge(option, painter, widget);
    }
}
