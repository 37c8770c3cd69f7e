// The colour of a sign that is not text, such as a focus ring or a control's edge.
#pragma once

#include <QColor>
#include <QList>

namespace sign_colour {

// `wanted` (a theme's highlight or text colour), lighter or darker just
// enough to stand out by contrast::SignContrast from every colour next to it.
QColor against(const QColor& wanted, const QList<QColor>& neighbours);

}  // namespace sign_colour
