// Tells assistive technology that the notification has a new message and has appeared.
#include "ui/announcer.h"

#include <QAccessible>
#include <QWidget>

Announcer::Announcer(QWidget* window) : QObject(window) {}

void Announcer::announce(const QString& message) {
    message_ = message;
    // The name first, so that a screen reader that caches names reads the
    // new one when the notification shows.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
