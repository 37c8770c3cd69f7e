// Reads QT_SCALE_FACTOR before Qt does, and drops it when it is no use.
#include "platform/scale_factor.h"

#include <cmath>
#include <cstdlib>

namespace scale_factor {

// Takes the value only when strtod consumes the whole text and the number is finite and in range,
// so "1.5" stays while "2x", "nan" and "20" are removed from the environment.
QString dropUnusable() {
    const char* value = std::getenv("QT_SCALE_FACTOR");
    if (value == nullptr || *value == '\0') {
        return {};
    }
    char* end = nullptr;
    const double factor = std::strtod(value, &end);
    if (*end == '\0' && std::isfinite(factor) && factor >= MinimumScaleFactor &&
        factor <= MaximumScaleFactor) {
        return {};
    }
    const QString warning =
        QStringLiteral("ignoring QT_SCALE_FACTOR=%1: not a number from %2 to %3")
            .arg(QString::fromLocal8Bit(value))
            .arg(MinimumScaleFactor)
            .arg(MaximumScaleFactor);
    // Comes after the warning is built, because `value` points into the environment that this call
    // changes.
    unsetenv("QT_SCALE_FACTOR");
    return warning;
}

}  // namespace scale_factor
