// Short messages for screen readers that leave the keyboard focus where it is.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Qt 6.4 has no announcement event (QAccessibleAnnouncementEvent came with
// Qt 6.8). An Announcer stands in for one: an accessible notification in its
// window that only assistive technology sees. Each announce() shows it anew
// with the message as its name, and screen readers such as Orca speak a
// notification as it appears, wherever the focus is.
class Announcer : public QObject {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* window);

    void announce(const QString& message);

    // The last message announced; empty before the first.
    QString message() const { return message_; }

  private:
    QString message_;
};
