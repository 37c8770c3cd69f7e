// The layouts' font, resolved once to a family the font database has.
#include "ui/layout_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

QString layoutFamily() {
    // Liberation Sans (or Arimo, its twin) has nearly the metrics of the
    // layouts' font; DejaVu Sans Condensed still fits the layout; DejaVu
    // Sans, wider, is the last resort.
    for (const char* family :
         {"MS Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans Condensed", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            return QLatin1String(family);
        }
    }
    return QStringLiteral("MS Sans Serif");
}

}  // namespace

void useLayoutFont() {
    static bool used = false;
    if (used) {
        return;
    }
    used = true;
    // An installed family, named directly rather than through font
    // substitutes: a substituted family makes Qt ask fontconfig for every
    // fall-back font of it at once, twice, which with thousands of fonts is
    // a large part of the start-up. Named directly, fall-back fonts are
    // looked for only when text needs one, as pasted text in another script
    // may. The layout's font is the program's default too, for the title bar
    // Qt draws on Wayland and for message boxes.
    QApplication::setFont(QFont(layoutFamily(), 8));
}
