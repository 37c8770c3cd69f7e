// The layout's growth with the text, to be given to Qt as a scale factor, so nothing is clipped.
#include "platform/appearance/text_scale.h"

#include <QtGlobal>

namespace text_scale {

double growth(const appearance::Appearance& appearance) {
    const double points = appearance.fontPointSize > 0 ? appearance.fontPointSize : UsualPointSize;
    return qBound(1.0, points * appearance.textScaling / UsualPointSize, MaximumGrowth);
}

}  // namespace text_scale
