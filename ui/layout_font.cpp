// The layouts' font, resolved once to a family the font database has.
#include "ui/layout_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

QStringList layoutFamilies() {
    // Liberation Sans (or Arimo, its twin) has nearly the metrics of the
    // layouts' font; DejaVu Sans Condensed still fits the layout; DejaVu
    // Sans, wider, is the last resort.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed"),
            QStringLiteral("DejaVu Sans")};
}

namespace {

QString installedFamily() {
    const QStringList families = layoutFamilies();
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    return families.front();
}

}  // namespace

void useLayoutFont(const std::optional<QString>& installed) {
    static bool used = false;
    if (used) {
        return;
    }
    used = true;
    QString family = installed ? *installed : installedFamily();
    if (family.isEmpty()) {
        family = layoutFamilies().front();
    }
    // An installed family, named directly rather than through font
    // substitutes: a substituted family makes Qt ask fontconfig for every
    // fall-back font of it at once, twice, which with thousands of fonts is
    // a large part of the start-up. Named directly, fall-back fonts are
    // looked for only when text needs one, as pasted text in another script
    // may. The layout's font is the program's default too, for the title bar
    // Qt draws on Wayland and for message boxes.
    QApplication::setFont(QFont(family, 8));
}
