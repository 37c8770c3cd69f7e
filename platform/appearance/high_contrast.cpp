// The high-contrast palettes, and whether the desktop's theme is one.
#include "platform/appearance/high_contrast.h"

#include <QColor>

namespace high_contrast {
namespace {

bool highContrastTheme = false;

}  // namespace

QPalette palette(bool inverse) {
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

void setInUse(bool inUse) { highContrastTheme = inUse; }

bool inUse() { return highContrastTheme; }

}  // namespace high_contrast
