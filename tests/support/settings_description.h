// A channel's settings as one short line, for tables of cases: "font 16, dark, steady".
#pragma once

#include <QString>
#include <QStringList>

#include "platform/appearance/appearance.h"

// Only what the channel said, in a fixed order: "scheme dark", "scheme
// light", "scheme none", "high contrast", "usual contrast", "font 16",
// "scaling 1.5", "blinks", "steady", "blink 800"; "nothing" when it said nothing.
inline QString describe(const appearance::Settings& settings) {
    QStringList parts;
    if (settings.scheme) {
        switch (*settings.scheme) {
            case appearance::ColourScheme::Dark:
                parts << QStringLiteral("scheme dark");
                break;
            case appearance::ColourScheme::Light:
                parts << QStringLiteral("scheme light");
                break;
            case appearance::ColourScheme::NoPreference:
                parts << QStringLiteral("scheme none");
                break;
        }
    }
    if (settings.highContrast) {
        parts << (*settings.highContrast ? QStringLiteral("high contrast")
                                         : QStringLiteral("usual contrast"));
    }
    if (settings.fontPointSize) {
        parts << QStringLiteral("font %1").arg(*settings.fontPointSize);
    }
    if (settings.textScaling) {
        parts << QStringLiteral("scaling %1").arg(*settings.textScaling);
    }
    if (settings.cursorBlinks) {
        parts << (*settings.cursorBlinks ? QStringLiteral("blinks") : QStringLiteral("steady"));
    }
    if (settings.cursorBlinkTime) {
        parts << QStringLiteral("blink %1").arg(*settings.cursorBlinkTime);
    }
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}
