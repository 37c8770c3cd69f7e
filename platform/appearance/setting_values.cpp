// What the desktops' values mean, and which of them are believed.
#include "platform/appearance/setting_values.h"

#include <QStringList>

#include <cmath>

namespace setting_values {
namespace {

std::optional<double> pointSize(double points) {
    if (!std::isfinite(points) || points <= 0 || points > MaximumPointSize) {
        return std::nullopt;
    }
    return points;
}

constexpr double PointsPerPixel = 72.0 / 96.0;

}  // namespace

std::optional<double> gtkFontSize(const QString& name) {
    const QString trimmed = name.trimmed();
    // The size is whatever follows the last space, so a name without a space has none. "Sans 20px"
    // leaves "20px", and 20 * 0.75 makes 15 points.
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        return std::nullopt;
    }
    QString size = trimmed.mid(space + 1);
    const bool pixels = size.endsWith(QLatin1String("px"));
    if (pixels) {
        size.chop(2);
    }
    bool ok = false;
    const double value = size.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return pointSize(pixels ? value * PointsPerPixel : value);
}

std::optional<double> kdeFontSize(const QString& description) {
    const QStringList fields = description.split(QLatin1Char(','));
    if (fields.size() < 3) {
        return std::nullopt;
    }
    bool ok = false;
    const double points = fields.at(1).toDouble(&ok);
    // A point size of -1, or one that is no number, leads on to the pixel field: "Sans,-1,20"
    // gives 15 points. Any other number is final, so 0 points gives nothing even if a pixel size
    // follows.
    if (ok && points != -1) {
        return pointSize(points);
    }
    const double pixels = fields.at(2).toDouble(&ok);
    return ok ? pointSize(pixels * PointsPerPixel) : std::nullopt;
}

std::optional<double> textScaling(double factor) {
    if (!std::isfinite(factor) || factor < MinimumTextScaling || factor > MaximumTextScaling) {
        return std::nullopt;
    }
    return factor;
}

std::optional<int> blinkTime(qint64 milliseconds) {
    // The range is checked on the 64-bit value, so the cast below cannot cut anything off.
    if (milliseconds < MinimumBlinkTime || milliseconds > MaximumBlinkTime) {
        return std::nullopt;
    }
    return static_cast<int>(milliseconds);
}

std::optional<appearance::ColourScheme> themeScheme(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // "Inverse" is looked for as well because "HighContrastInverse" is dark without containing
    // "dark".
    const bool dark = name.contains(QLatin1String("dark"), Qt::CaseInsensitive) ||
                      name.contains(QLatin1String("Inverse"), Qt::CaseInsensitive);
    return dark ? appearance::ColourScheme::Dark : appearance::ColourScheme::Light;
}

std::optional<bool> themeHighContrast(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // A non-blank name always gives a definite answer, so "Adwaita" says false, not unset.
    return name.contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}

std::optional<bool> boolean(const QString& value) {
    const QString word = value.trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("1")) {
        return true;
    }
    if (word == QLatin1String("false") || word == QLatin1String("0")) {
        return false;
    }
    // Other words, "yes" among them, count as unset rather than false.
    return std::nullopt;
}

}  // namespace setting_values
