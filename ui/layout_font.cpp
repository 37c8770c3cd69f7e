// Font substitutes for the layouts' "MS Sans Serif".
#include "ui/layout_font.h"

#include <QApplication>
#include <QFont>

void useLayoutFont() {
    const QString layoutFamily = QStringLiteral("MS Sans Serif");
    if (!QFont::substitutes(layoutFamily).isEmpty()) {
        return;
    }
    // Linux desktops do not have it. Liberation Sans (or Arimo, its twin) has
    // nearly its metrics; DejaVu Sans Condensed still fits the layout; DejaVu
    // Sans, wider, is the last resort.
    QFont::insertSubstitutions(
        layoutFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                       QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    // The layout's font is the program's default too, for the title bar Qt
    // draws on Wayland and for message boxes. One family for everything
    // also spares start-up a second, slow search for fall-back fonts.
    QApplication::setFont(QFont(layoutFamily, 8));
}
