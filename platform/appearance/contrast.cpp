// WCAG 2.1 contrast arithmetic.
#include "platform/appearance/contrast.h"

#include <cmath>

namespace contrast {
namespace {

// Computes contrast ratios and searches for a lightness that meets a goal. The sRGB curve is
// undone for each channel, the weighted channels add up to a luminance, and two luminances make a
// ratio. withContrastToAll() measures each lightness it tries that way, and withContrast() is its
// case of a single background.
double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.red()) + 0.7152 * linearChannel(rgb.green()) +
           0.0722 * linearChannel(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Putting the larger on top makes the argument order irrelevant. White on black gives 1.05 /
    // 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor withContrast(const QColor& colour, const QColor& background, double goal) {
    return withContrastToAll(colour, {background}, goal);
}

QColor withContrastToAll(const QColor& colour, const QList<QColor>& backgrounds, double goal) {
    const auto leastContrast = [&backgrounds](const QColor& tried) {
        // The highest possible ratio, so an empty list meets any goal up to 21 and the colour
        // comes back unchanged.
        double least = 21;
        for (const QColor& background : backgrounds) {
            least = qMin(least, contrastRatio(tried, background));
        }
        return least;
    };
    if (leastContrast(colour) >= goal) {
        return colour;
    }
    const QColor hsl = colour.toHsl();
    const int lightness = hsl.lightness();
    // The nearest lightness, above or below, that reaches the goal.
    for (int step = 1; step <= 255; ++step) {
        // Lighter comes first, so it wins when both directions reach the goal at the same step.
        for (int candidate : {lightness + step, lightness - step}) {
            if (candidate < 0 || candidate > 255) {
                continue;
            }
            const QColor tried =
                QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), candidate).toRgb();
            if (leastContrast(tried) >= goal) {
                return tried;
            }
        }
    }
    return leastContrast(Qt::black) >= leastContrast(Qt::white) ? QColor(Qt::black)
                                                                : QColor(Qt::white);
}

}  // namespace contrast
