// Prints how far a control's outline differs between two screenshots: the highest WCAG contrast
// between the same pixel in both, over the band within MARGIN pixels of the control's edge.
// Usage: outline_contrast FOCUSED.png UNFOCUSED.png X Y WIDTH HEIGHT MARGIN
#include <QImage>
#include <QRegion>

#include <cstdio>
#include <cstdlib>

#include "platform/appearance/contrast.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fputs("usage: outline_contrast FOCUSED UNFOCUSED X Y WIDTH HEIGHT MARGIN\n", stderr);
        return 2;
    }
    const QImage focused(QString::fromLocal8Bit(argv[1]));
    const QImage unfocused(QString::fromLocal8Bit(argv[2]));
    if (focused.isNull() || unfocused.isNull() || focused.size() != unfocused.size()) {
        std::fputs("outline_contrast: two readable screenshots of one size are needed\n", stderr);
        return 2;
    }
    const QRect control(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                        std::atoi(argv[6]));
    const int margin = std::atoi(argv[7]);
    const QRegion band =
        QRegion(control.adjusted(-margin, -margin, margin, margin).intersected(focused.rect())) -
        QRegion(control.adjusted(margin, margin, -margin, -margin));
    double most = 1;
    QPoint where;
    for (const QRect& part : band) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const double ratio = contrast::contrastRatio(QColor(focused.pixel(x, y)),
                                                             QColor(unfocused.pixel(x, y)));
                if (ratio > most) {
                    most = ratio;
                    where = QPoint(x, y);
                }
            }
        }
    }
    std::printf("%.2f %d %d %s %s\n", most, where.x(), where.y(),
                qPrintable(QColor(focused.pixel(where)).name()),
                qPrintable(QColor(unfocused.pixel(where)).name()));
    return 0;
}
