// Accessible roles, descriptions and relations for the main window, the About box and its panel.
#include "accessible_interfaces.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

#include "U_About.h"

namespace {

// Qt gives a plain top-level QWidget the role of a filler, which screen
// readers do not announce as a window. The main window is a frame, named by
// its title.
class MainWindowInterface : public QAccessibleWidget {
  public:
    explicit MainWindowInterface(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}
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

// Asked once for each class name of an object, most derived first.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1")) {
        return new MainWindowInterface(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String("TAboutBox")) {
        return new AboutBoxInterface(static_cast<TAboutBox*>(object));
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
        return true;
    }();
    static_cast<void>(installed);
}
