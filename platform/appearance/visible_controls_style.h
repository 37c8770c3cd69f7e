// A style that rings a list's current line and, under a high-contrast theme, edges the controls.
#pragma once

#include <QProxyStyle>

// Draws the current line's focus sign as a ring of its own instead of a
// faint tint, which would also dim the text of a selected line; and under a
// high-contrast theme an edge round every button and framed control, in the
// window's text colour. `base` draws everything else.
class VisibleControlsStyle : public QProxyStyle {
  public:
    explicit VisibleControlsStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
