// Reads QT_SCALE_FACTOR before Qt does: drops it when it is no use, multiplies it by another
// growth.
#include "platform/start_up/scale_factor.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scale_factor {

// Both functions work on QT_SCALE_FACTOR in the process's own environment, where Qt finds the
// result by itself. The first leaves a value in range, an empty one or none, and the second reads
// again what is left.
QString dropUnusable() {
    const char* value = std::getenv("QT_SCALE_FACTOR");
    if (value == nullptr || *value == '\0') {
        return {};
    }
    char* end = nullptr;
    const double factor = std::strtod(value, &end);
    // strtod stops at the first character it cannot use, so 1.5x is refused for the x left over.
    if (*end == '\0' && std::isfinite(factor) && factor >= MinimumScaleFactor &&
        factor <= MaximumScaleFactor) {
        return {};
    }
    // Built before unsetenv, since value points into the environment.
    const QString warning =
        QStringLiteral("ignoring QT_SCALE_FACTOR=%1: not a number from %2 to %3")
            .arg(QString::fromLocal8Bit(value))
            .arg(MinimumScaleFactor)
            .arg(MaximumScaleFactor);
    unsetenv("QT_SCALE_FACTOR");
    return warning;
}

void multiply(double factor) {
    if (factor == 1) {
        return;
    }
    const char* value = std::getenv("QT_SCALE_FACTOR");
    double set = value != nullptr ? std::strtod(value, nullptr) : 1;
    if (!std::isfinite(set) || set <= 0) {
        set = 1;
    }
    // 10 times 1.5 is 15, held to 12.
    const double product = std::clamp(set * factor, MinimumScaleFactor, MaximumScaleFactor);
    setenv("QT_SCALE_FACTOR", QByteArray::number(product, 'g', 6).constData(), 1);
}

}  // namespace scale_factor
