// Accessible roles, descriptions and relations for the main window, the About box and its panel.
#include "ui/accessible_interfaces.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

#include "platform/accessibility/accessible_extents.h"
#include "ui/U_About.h"
#include "ui/announcer.h"

namespace {

// Qt gives a plain top-level QWidget the role of a filler, which screen
// readers do not announce as a window. The main window is a frame, named by
// its title; its announcers are among its children, after its controls.
class MainWindowInterface : public QAccessibleWidget {
  public:
    explicit MainWindowInterface(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(announcers().size());
    }

    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls) {
            return QAccessibleWidget::child(index);
        }
        const QList<Announcer*> extra = announcers();
        return index - controls < extra.size()
                   ? QAccessible::queryAccessibleInterface(extra.at(index - controls))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* announcer = qobject_cast<Announcer*>(child->object())) {
            const qsizetype at = announcers().indexOf(announcer);
            return at < 0 ? -1 : QAccessibleWidget::childCount() + static_cast<int>(at);
        }
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    QList<Announcer*> announcers() const {
        return widget()->findChildren<Announcer*>(Qt::FindDirectChildrenOnly);
    }
};

// A dialog's description is what Orca reads after its name when it opens,
// provided no stray labels are left in it (see PanelInterface).
class AboutBoxInterface : public QAccessibleWidget {
  public:
    explicit AboutBoxInterface(TAboutBox* box) : QAccessibleWidget(box, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description) {
            return static_cast<const TAboutBox*>(widget())->summary();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Qt reports a plain QFrame with the role of a window frame. One not drawn
// as a line is a panel, named by the labels whose buddy it is. A label tied
// to something is no stray label: Orca reads the dialog's description
// instead of the stray labels of three or more words, skipping the shorter.
class PanelInterface : public QAccessibleWidget {
  public:
    explicit PanelInterface(QWidget* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            for (QLabel* label : widget()->findChildren<QLabel*>()) {
                if (label->buddy() == widget()) {
                    related.emplace_back(QAccessible::queryAccessibleInterface(label),
                                         QAccessible::Label);
                }
            }
        }
        return related;
    }
};

// Seen only by assistive technology: no place on screen, no children, shown
// once it has something to say.
class AnnouncerInterface : public QAccessibleObject {
  public:
    explicit AnnouncerInterface(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? announcer()->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = announcer()->message().isEmpty();
        state.readOnly = true;
        return state;
    }

  private:
    const Announcer* announcer() const { return static_cast<const Announcer*>(object()); }
};

// Asked once for each class name of an object, most derived first.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1")) {
        return new MainWindowInterface(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String("TAboutBox")) {
        return new AboutBoxInterface(static_cast<TAboutBox*>(object));
    }
    if (className == QLatin1String("Announcer")) {
        return new AnnouncerInterface(static_cast<Announcer*>(object));
    }
    if (className == QLatin1String("QFrame")) {
        auto* frame = static_cast<QFrame*>(object);
        if (frame->frameShape() != QFrame::HLine && frame->frameShape() != QFrame::VLine) {
            return new PanelInterface(frame);
        }
    }
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        // Last, so that it is asked first and wraps these interfaces too.
        accessible_extents::install();
        return true;
    }();
    static_cast<void>(installed);
}
