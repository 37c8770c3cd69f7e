// Asks Qt for the screens it knows of now.
#include "platform/windows/screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace screens {

qreal sharpestPixelRatio() {
    qreal ratio = 1;
    for (const QScreen* each : QGuiApplication::screens()) {
        ratio = qMax(ratio, each->devicePixelRatio());
    }
    return ratio;
}

}  // namespace screens
