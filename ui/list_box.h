// A single-column text list with a fixed row height and copying of its lines.
#pragma once

#include <QListWidget>

class QAction;

class ListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

  public:
    explicit ListBox(QWidget* parent = nullptr);

    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    // Replaces every line in one update; afterwards nothing is selected and
    // the first line is at the top.
    void setLines(const QStringList& lines);

    QStringList lines() const;

  public slots:
    // Copies the selected line to the clipboard; with none selected, nothing.
    void copySelection();
    // Copies every line, one per text line; an empty list copies nothing.
    void copyAll();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Entering the list puts the cursor on the first line, unselected; the
    // first Down, Up, Home or Page Up selects that line instead of moving on.
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    int itemHeight_ = 13;
    QAction* copyAction_;
    QAction* copyAllAction_;
};
