// WCAG contrast arithmetic and the text colours it picks for a window's controls.
#include "platform/appearance/readable_colours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace readable_colours {
namespace {

bool highContrastTheme = false;

double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Large text in WCAG's sense: 18 point, or 14 point and bold.
bool isLargeText(const QFont& font) {
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    return points >= 18 || (points >= 14 && font.bold());
}

bool isGrey(const QColor& colour) { return colour.hslSaturation() < 26; }

// A text colour, and what it is drawn on, for the kinds of text the
// program's controls show. The selection keeps the theme's text colour and
// has its highlight adjusted instead, so selected lines look alike everywhere.
struct ColourPair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
    bool adjustBackground;
};

constexpr ColourPair Pairs[] = {
    {QPalette::WindowText, QPalette::Window, false},
    {QPalette::ButtonText, QPalette::Button, false},
    {QPalette::Text, QPalette::Base, false},
    {QPalette::HighlightedText, QPalette::Highlight, true},
};

// Fixes the colours of one widget's own palette; true when any changed.
bool fixPalette(QWidget* widget, QPalette& palette) {
    const double textGoal = highContrastTheme ? HighContrastText : TextContrast;
    const double largeGoal = highContrastTheme ? HighContrastLargeText : LargeTextContrast;
    const double goal = isLargeText(widget->font()) ? largeGoal : textGoal;
    const QPalette theme = QApplication::palette(widget);
    bool changed = false;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const ColourPair& pair : Pairs) {
            const QColor text = palette.color(group, pair.text);
            const QColor background = palette.color(group, pair.background);
            if (contrastRatio(text, background) >= goal) {
                continue;
            }
            // A replacement aims past the ordinary-text goal even for large
            // text: it is a colour nobody chose, so it may as well read well,
            // and a little past it, since drawing may round a colour a step.
            const double aim = textGoal + 0.25;
            if (pair.adjustBackground) {
                palette.setColor(group, pair.background, withContrast(background, text, aim));
            } else {
                const QColor themed = theme.color(group, pair.text);
                const QColor base = isGrey(text) ? themed : text;
                palette.setColor(group, pair.text, withContrast(base, background, aim));
            }
            changed = true;
        }
    }
    return changed;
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
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor withContrast(const QColor& colour, const QColor& background, double goal) {
    return withContrastToAll(colour, {background}, goal);
}

QColor withContrastToAll(const QColor& colour, const QList<QColor>& backgrounds, double goal) {
    const auto leastContrast = [&backgrounds](const QColor& tried) {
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

QPalette highContrastPalette(bool inverse) {
    const QColor ink = inverse ? Qt::white : Qt::black;
    const QColor paper = inverse ? Qt::black : Qt::white;
    // A deep blue under white text, or a pale one under black: over 10:1 for
    // the selected text, and plainly apart from the unselected lines.
    const QColor accent = inverse ? QColor(0x8a, 0xb4, 0xf8) : QColor(0x00, 0x3c, 0x8f);
    QPalette palette(paper);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                     QPalette::Button, QPalette::ToolTipBase}) {
        palette.setColor(role, paper);
    }
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
          QPalette::PlaceholderText, QPalette::BrightText}) {
        palette.setColor(role, ink);
    }
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, paper);
    palette.setColor(QPalette::Link, accent);
    // Borders drawn from these stand out from the face by 3:1 or more; both
    // sides of a bevel, the light one too, with the light one still the
    // lighter.
    palette.setColor(QPalette::Light, inverse ? QColor(Qt::white) : QColor(0x76, 0x76, 0x76));
    palette.setColor(QPalette::Mid, inverse ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x5c, 0x5c, 0x5c));
    palette.setColor(QPalette::Dark, inverse ? QColor(0xc0, 0xc0, 0xc0) : QColor(0x40, 0x40, 0x40));
    // Disabled text stays legible; the control's state tells it apart.
    const QColor muted = inverse ? QColor(0xb0, 0xb0, 0xb0) : QColor(0x4a, 0x4a, 0x4a);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

void setHighContrast(bool on) { highContrastTheme = on; }

bool highContrast() { return highContrastTheme; }

void keepTextReadable(QWidget* window) {
    // Parents come before their children, so a colour fixed on the window
    // reaches the controls that inherit it before they are looked at.
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        QPalette palette = widget->palette();
        if (fixPalette(widget, palette)) {
            widget->setPalette(palette);
        }
    }
}

}  // namespace readable_colours
