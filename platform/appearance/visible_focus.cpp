// The focus ring and the style that make the focus visible, installed together.
#include "platform/appearance/visible_focus.h"

#include <QApplication>
#include <QStyleFactory>

#include "platform/appearance/focus_ring.h"
#include "platform/appearance/visible_controls_style.h"

namespace visible_focus {

void install(QApplication& application) {
    QStyle* base = QStyleFactory::create(application.style()->name());
    application.setStyle(new VisibleControlsStyle(base));
    focus_ring::follow(application);
}

}  // namespace visible_focus
