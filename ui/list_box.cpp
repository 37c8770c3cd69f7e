// The result list: fixed-height rows, Ctrl+C, and a Copy / Copy all menu.
#include "ui/list_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// Keeps every row at the list's item height, whatever the font and style.
class FixedHeightDelegate : public QStyledItemDelegate {
  public:
    explicit FixedHeightDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_->itemHeight());
        return size;
    }

  private:
    ListBox* list_;
};

// The keys that, from the unselected first line where entering the list
// puts the cursor, should select that line rather than move past it.
bool selectsTheFirstLine(int key) {
    switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            return true;
        default:
            return false;
    }
}

void copyToClipboard(const QString& text) {
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

}  // namespace

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent),
      copyAction_(new QAction(tr("Copy"), this)),
      copyAllAction_(new QAction(tr("Copy all"), this)) {
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);

    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction_, &QAction::triggered, this, &ListBox::copySelection);
    connect(copyAllAction_, &QAction::triggered, this, &ListBox::copyAll);
    addAction(copyAction_);
}

void ListBox::setItemHeight(int height) {
    itemHeight_ = height;
    doItemsLayout();
}

void ListBox::setLines(const QStringList& lines) {
    // Nothing is drawn before the event loop runs again, so the old lines
    // never show beside the new ones, and the list is repainted once, with
    // its rows laid out here rather than by Qt's timer later. Turning
    // updates off and on around this would repaint the whole list at once
    // and its rows again after that timer.
    clear();
    addItems(lines);
    setCurrentItem(nullptr);
    clearSelection();
    executeDelayedItemsLayout();
    scrollToTop();
}

QStringList ListBox::lines() const {
    QStringList result;
    result.reserve(count());
    for (int row = 0; row < count(); ++row) {
        result << item(row)->text();
    }
    return result;
}

void ListBox::copySelection() {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) {
        copyToClipboard(selected.first()->text());
    }
}

void ListBox::copyAll() { copyToClipboard(lines().join(QLatin1Char('\n'))); }

void ListBox::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && selectsTheFirstLine(event->key()) && currentRow() == 0 &&
        selectedItems().isEmpty()) {
        // From no current line Qt's next move lands on the first line, and
        // the change of line is what screen readers speak.
        setCurrentIndex(QModelIndex());
    }
    QListWidget::keyPressEvent(event);
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // With no current line Qt starts every move at the first line, End too.
    if (action == MoveEnd && !currentIndex().isValid() && count() > 0) {
        return indexFromItem(item(count() - 1));
    }
    return QListWidget::moveCursor(action, modifiers);
}

void ListBox::contextMenuEvent(QContextMenuEvent* event) {
    copyAction_->setEnabled(!selectedItems().isEmpty());
    copyAllAction_->setEnabled(count() > 0);
    QMenu menu(this);
    menu.addAction(copyAction_);
    menu.addAction(copyAllAction_);
    menu.exec(event->globalPos());
}
