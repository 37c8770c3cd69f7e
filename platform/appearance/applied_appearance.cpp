// Choosing the palette for a scheme and a contrast, and the text cursor's blinking.
#include "platform/appearance/applied_appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

#include "platform/appearance/contrast.h"
#include "platform/appearance/high_contrast.h"

namespace applied_appearance {
namespace {

// Turns a resolved appearance into the application's palette and cursor blink time. apply()
// captures the theme's palette and flash time once, and paletteFor() weighs each request against
// that captured palette rather than the one now in use, so that successive changes do not build on
// each other. Whether a palette is dark is judged by the luminance of its active window colour,
// with 0.2 as the dividing line.
bool isDark(const QPalette& palette) {
    return contrast::relativeLuminance(palette.color(QPalette::Active, QPalette::Window)) < 0.2;
}

// What the platform theme gave before anything here changed it.
struct ThemeDefaults {
    QPalette palette;
    int cursorFlashTime = 0;
};

}  // namespace

QPalette darkPalette() {
    const QColor window(0x2e, 0x2e, 0x2e);
    const QColor ink(0xf2, 0xf2, 0xf2);
    // Builds a full palette from this one colour, so roles not named below still have a value that
    // suits it.
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText, QPalette::BrightText}) {
        palette.setColor(role, ink);
    }
    palette.setColor(QPalette::PlaceholderText, QColor(0xa8, 0xa8, 0xa8));
    // White on this blue reads at over 6:1.
    palette.setColor(QPalette::Highlight, QColor(0x1b, 0x5f, 0xb4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    palette.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    palette.setColor(QPalette::Shadow, Qt::black);
    const QColor muted(0x90, 0x90, 0x90);
    // Has to come after the loop above: setColor() without a group writes every group, Disabled
    // included, and would overwrite the muted ink.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

QPalette paletteFor(const appearance::Appearance& wanted, const QPalette& theme,
                    const QPalette& standardLight) {
    using appearance::ColourScheme;
    // Decided before the theme is considered for reuse, so high contrast applies even where the
    // theme already matches the scheme.
    if (wanted.highContrast) {
        const bool inverse = wanted.scheme == ColourScheme::Dark ||
                             (wanted.scheme == ColourScheme::NoPreference && isDark(theme));
        return high_contrast::palette(inverse);
    }
    // The equality holds when both sides are dark or neither is: Light asked of a light theme
    // compares false with false, and the theme's palette stays.
    if (wanted.scheme == ColourScheme::NoPreference ||
        (wanted.scheme == ColourScheme::Dark) == isDark(theme)) {
        return theme;
    }
    return wanted.scheme == ColourScheme::Dark ? darkPalette() : standardLight;
}

void apply(QApplication& application, const appearance::Appearance& wanted) {
    // Initialised on the first call only, so nothing may change the palette or flash time before
    // it, or the changed values would be remembered as the theme's.
    static const ThemeDefaults theme{QApplication::palette(),
                                     QGuiApplication::styleHints()->cursorFlashTime()};
    high_contrast::setInUse(wanted.highContrast);
    application.setPalette(
        paletteFor(wanted, theme.palette, application.style()->standardPalette()));
    // Starting from the theme's value lets a cursorBlinkTime of 0 undo an earlier override. A
    // cursorBlinks of false wins over any time given, as Qt takes a flash time of 0 to mean no
    // blinking.
    int flashTime = theme.cursorFlashTime;
    if (!wanted.cursorBlinks) {
        flashTime = 0;
    } else if (wanted.cursorBlinkTime > 0) {
        flashTime = wanted.cursorBlinkTime;
    }
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
}

}  // namespace applied_appearance
