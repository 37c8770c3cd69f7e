// A plain Qt 6 program that drags text, for the drag-and-drop tests: its
// window, titled "Drag source", starts a drag of TEXT when the pointer moves
// with the left button held, offering ACTIONS (copy, move or copy,move; a
// move is proposed where it is offered), and prints what the drag ended as
// ("move", "copy" or "ignore") on a line of standard output.
// Usage: drag_source TEXT ACTIONS
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
  public:
    DragSource(QString text, Qt::DropActions actions) : text_(std::move(text)), actions_(actions) {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(200, 200);
    }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!event->buttons().testFlag(Qt::LeftButton)) {
            return;
        }
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(text_);
        drag->setMimeData(data);
        const Qt::DropAction proposed =
            actions_.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
        const Qt::DropAction done = drag->exec(actions_, proposed);
        std::printf("%s\n", done == Qt::MoveAction   ? "move"
                            : done == Qt::CopyAction ? "copy"
                                                     : "ignore");
        std::fflush(stdout);
    }

  private:
    QString text_;
    Qt::DropActions actions_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: drag_source TEXT copy|move|copy,move\n", stderr);
        return 2;
    }
    const QString actionNames = QString::fromLocal8Bit(argv[2]);
    Qt::DropActions actions;
    if (actionNames.split(u',').contains(QLatin1String("copy"))) {
        actions |= Qt::CopyAction;
    }
    if (actionNames.split(u',').contains(QLatin1String("move"))) {
        actions |= Qt::MoveAction;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]), actions);
    source.show();
    return QApplication::exec();
}
