// The text colours picked for a window's controls.
#include "platform/appearance/readable_colours.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "platform/appearance/contrast.h"
#include "platform/appearance/high_contrast.h"

namespace readable_colours {
namespace {

// Where a widget keeps the colours its layout gave it, and a window that
// it has done so.
constexpr const char* LayoutPalette = "readable_colours_layout_palette";
constexpr const char* LayoutColoursKept = "readable_colours_layout_colours_kept";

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
    const bool highContrast = high_contrast::inUse();
    const double textGoal = highContrast ? contrast::HighContrastText : contrast::TextContrast;
    const double largeGoal =
        highContrast ? contrast::HighContrastLargeText : contrast::LargeTextContrast;
    const double goal = isLargeText(widget->font()) ? largeGoal : textGoal;
    const QPalette theme = QApplication::palette(widget);
    bool changed = false;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const ColourPair& pair : Pairs) {
            const QColor text = palette.color(group, pair.text);
            const QColor background = palette.color(group, pair.background);
            if (contrast::contrastRatio(text, background) >= goal) {
                continue;
            }
            // A replacement aims past the ordinary-text goal even for large
            // text: it is a colour nobody chose, so it may as well read well,
            // and a little past it, since drawing may round a colour a step.
            const double aim = textGoal + 0.25;
            if (pair.adjustBackground) {
                palette.setColor(group, pair.background,
                                 contrast::withContrast(background, text, aim));
            } else {
                const QColor themed = theme.color(group, pair.text);
                const QColor base = isGrey(text) ? themed : text;
                palette.setColor(group, pair.text, contrast::withContrast(base, background, aim));
            }
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void keepTextReadable(QWidget* window) {
    // Parents come before their children, so a colour fixed on the window
    // reaches the controls that inherit it before they are looked at.
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    // The layout's own colours are kept on the first call, so that a later
    // one, under another theme, starts again from them rather than from the
    // colours fixed for the theme before.
    const bool first = !window->property(LayoutColoursKept).toBool();
    window->setProperty(LayoutColoursKept, true);
    for (QWidget* widget : widgets) {
        if (first) {
            if (widget->testAttribute(Qt::WA_SetPalette)) {
                widget->setProperty(LayoutPalette, QVariant::fromValue(widget->palette()));
            }
        } else {
            const QVariant layout = widget->property(LayoutPalette);
            if (layout.isValid()) {
                widget->setPalette(layout.value<QPalette>());
            } else if (widget->testAttribute(Qt::WA_SetPalette)) {
                widget->setPalette(QPalette());
            }
        }
    }
    for (QWidget* widget : widgets) {
        QPalette palette = widget->palette();
        if (fixPalette(widget, palette)) {
            widget->setPalette(palette);
        }
    }
}

}  // namespace readable_colours
