// A sign's colour, moved just past the contrast a sign needs.
#include "platform/appearance/sign_colour.h"

#include "platform/appearance/contrast.h"

namespace sign_colour {

QColor against(const QColor& wanted, const QList<QColor>& neighbours) {
    // A little past the goal, as the sign may be drawn a colour step off.
    return contrast::withContrastToAll(wanted, neighbours, contrast::SignContrast + 0.25);
}

}  // namespace sign_colour
