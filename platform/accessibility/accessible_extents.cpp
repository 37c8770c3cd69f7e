// Wraps every widget's accessible interface in one that reports places in the screen's pixels.
#include "platform/accessibility/accessible_extents.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include <memory>
#include <utility>

namespace accessible_extents {
namespace {

QScreen* screenAtPixel(const QPoint& pixel) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        if (QRect(geometry.topLeft(), geometry.size() * screen->devicePixelRatio())
                .contains(pixel)) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

// Qt's global coordinates, in device-independent pixels, in the pixels of
// the screen that holds them, and back. A screen's origin is the same in
// both; from there device-independent pixels count devicePixelRatio() of
// the screen's pixels each.
QRect toScreenPixels(const QRect& rect) {
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr || !rect.isValid()) {
        return rect;
    }
    const qreal factor = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    const auto pixel = [&](const QPointF& point) {
        return (origin + (point - origin) * factor).toPoint();
    };
    const QPoint topLeft = pixel(rect.topLeft());
    const QPoint end = pixel(QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QPoint fromScreenPixels(const QPoint& point) {
    QScreen* screen = screenAtPixel(point);
    if (screen == nullptr) {
        return point;
    }
    const QPointF origin = screen->geometry().topLeft();
    return (origin + (QPointF(point) - origin) / screen->devicePixelRatio()).toPoint();
}

QAccessibleInterface* inScreenPixels(QAccessibleInterface* found);

// An interface as Qt or the program made it, passed on with every place in
// the screen's pixels. One wraps either a widget's interface, which it owns
// and which lives as long as it does, or an item's, such as a list line's,
// which the list owns and may delete at any time: then the wrapper is left
// invalid until forgetLostItems() deletes it.
class ScreenPixelInterface final : public QAccessibleInterface {
  public:
    ScreenPixelInterface(QAccessibleInterface* wrapped, bool owned);
    ~ScreenPixelInterface() override;

    // The wrapped interface; null once a list has deleted its item.
    QAccessibleInterface* wrapped() const {
        return QAccessible::accessibleInterface(wrappedId_) == wrapped_ ? wrapped_ : nullptr;
    }

    bool isValid() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr && inner->isValid();
    }
    QObject* object() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->object() : nullptr;
    }
    QWindow* window() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        const QAccessibleInterface* inner = wrapped();
        if (inner == nullptr) {
            return {};
        }
        auto related = inner->relations(match);
        for (auto& [other, relation] : related) {
            other = inScreenPixels(other);
        }
        return related;
    }
    QAccessibleInterface* focusChild() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inScreenPixels(inner->focusChild()) : nullptr;
    }
    // Qt's own answer compares a point with places of its own kind, which
    // are not what the point is given in: the children's places are
    // compared instead, as screen readers see them.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!rect().contains(x, y)) {
            return nullptr;
        }
        for (int index = childCount() - 1; index >= 0; --index) {
            QAccessibleInterface* found = child(index);
            if (found != nullptr && found->isValid() && found->rect().contains(x, y)) {
                return found;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inScreenPixels(inner->parent()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inScreenPixels(inner->child(index)) : nullptr;
    }
    int childCount() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->childCount() : 0;
    }
    // Qt's list interface takes its own items for granted here.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleInterface* inner = wrapped();
        if (inner == nullptr || child == nullptr) {
            return -1;
        }
        if (const auto* wrapper = dynamic_cast<const ScreenPixelInterface*>(child)) {
            child = wrapper->wrapped();
        }
        return child != nullptr ? inner->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text kind) const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->text(kind) : QString();
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (QAccessibleInterface* inner = wrapped()) {
            inner->setText(kind, text);
        }
    }
    QRect rect() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? toScreenPixels(inner->rect()) : QRect();
    }
    QAccessible::Role role() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        const QAccessibleInterface* inner = wrapped();
        if (inner == nullptr) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        return inner->state();
    }
    QColor foregroundColor() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        const QAccessibleInterface* inner = wrapped();
        return inner != nullptr ? inner->backgroundColor() : QColor();
    }
    void* interface_cast(QAccessible::InterfaceType type) override;

  private:
    class Text;
    class Table;

    QAccessible::Id wrappedId_;
    QAccessibleInterface* wrapped_;
    bool owned_;
    // The parts of a widget's interface that tell places, in screen
    // pixels; the other parts are the wrapped interface's own.
    std::unique_ptr<Text> text_;
    std::unique_ptr<Table> table_;
};

// A text's characters, as a text editor reports them.
class ScreenPixelInterface::Text final : public QAccessibleTextInterface {
  public:
    Text(QAccessibleTextInterface* text, QObject* object)
        : text_(text), plainTextEdit_(qobject_cast<QPlainTextEdit*>(object)) {}

    void selection(int index, int* start, int* end) const override {
        text_->selection(index, start, end);
    }
    int selectionCount() const override { return text_->selectionCount(); }
    void addSelection(int start, int end) override { text_->addSelection(start, end); }
    void removeSelection(int index) override { text_->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        text_->setSelection(index, start, end);
    }
    int cursorPosition() const override { return text_->cursorPosition(); }
    void setCursorPosition(int position) override { text_->setCursorPosition(position); }
    QString text(int start, int end) const override { return text_->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return text_->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return text_->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return text_->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return text_->characterCount(); }
    QRect characterRect(int offset) const override {
        return toScreenPixels(text_->characterRect(offset));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint global = fromScreenPixels(point);
        if (plainTextEdit_ == nullptr) {
            return text_->offsetAtPoint(global);
        }
        // Qt asks the plain-text layout, whose hit test always answers -1.
        // The cursor nearest the point stands before or after the
        // character under it.
        const QWidget* viewport = plainTextEdit_->viewport();
        const QPoint local = viewport->mapFromGlobal(global);
        if (!viewport->rect().contains(local)) {
            return -1;
        }
        const int cursor = plainTextEdit_->cursorForPosition(local).position();
        for (int offset : {cursor - 1, cursor}) {
            if (offset >= 0 && text_->characterRect(offset).contains(global)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int start, int end) override { text_->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return text_->attributes(offset, start, end);
    }

  private:
    QAccessibleTextInterface* text_;
    QPointer<QPlainTextEdit> plainTextEdit_;
};

// A list's or a table's cells, as the wrappers of their items.
class ScreenPixelInterface::Table final : public QAccessibleTableInterface {
  public:
    explicit Table(QAccessibleTableInterface* table) : table_(table) {}

    QAccessibleInterface* caption() const override { return inScreenPixels(table_->caption()); }
    QAccessibleInterface* summary() const override { return inScreenPixels(table_->summary()); }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return inScreenPixels(table_->cellAt(row, column));
    }
    int selectedCellCount() const override { return table_->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells = table_->selectedCells();
        for (QAccessibleInterface*& cell : cells) {
            cell = inScreenPixels(cell);
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        return table_->columnDescription(column);
    }
    QString rowDescription(int row) const override { return table_->rowDescription(row); }
    int selectedColumnCount() const override { return table_->selectedColumnCount(); }
    int selectedRowCount() const override { return table_->selectedRowCount(); }
    int columnCount() const override { return table_->columnCount(); }
    int rowCount() const override { return table_->rowCount(); }
    QList<int> selectedColumns() const override { return table_->selectedColumns(); }
    QList<int> selectedRows() const override { return table_->selectedRows(); }
    bool isColumnSelected(int column) const override { return table_->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table_->isRowSelected(row); }
    bool selectRow(int row) override { return table_->selectRow(row); }
    bool selectColumn(int column) override { return table_->selectColumn(column); }
    bool unselectRow(int row) override { return table_->unselectRow(row); }
    bool unselectColumn(int column) override { return table_->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    QAccessibleTableInterface* table_;
};

ScreenPixelInterface::ScreenPixelInterface(QAccessibleInterface* wrapped, bool owned)
    : wrappedId_(QAccessible::uniqueId(wrapped)), wrapped_(wrapped), owned_(owned) {
    if (!owned) {
        return;
    }
    if (QAccessibleTextInterface* text = wrapped->textInterface()) {
        text_ = std::make_unique<Text>(text, wrapped->object());
    }
    if (QAccessibleTableInterface* table = wrapped->tableInterface()) {
        table_ = std::make_unique<Table>(table);
    }
}

ScreenPixelInterface::~ScreenPixelInterface() {
    if (owned_) {
        // Nothing happens when Qt's cache, clearing up at exit, came first.
        QAccessible::deleteAccessibleInterface(wrappedId_);
    }
}

void* ScreenPixelInterface::interface_cast(QAccessible::InterfaceType type) {
    QAccessibleInterface* inner = wrapped();
    if (inner == nullptr) {
        return nullptr;
    }
    switch (type) {
        case QAccessible::TextInterface:
            return text_ ? static_cast<QAccessibleTextInterface*>(text_.get())
                         : inner->interface_cast(type);
        case QAccessible::TableInterface:
            return table_ ? static_cast<QAccessibleTableInterface*>(table_.get())
                          : inner->interface_cast(type);
        default:
            return inner->interface_cast(type);
    }
}

// The wrappers of items, by the id of the item they wrap, and their own.
QHash<QAccessible::Id, QAccessible::Id>& itemWrappers() {
    static QHash<QAccessible::Id, QAccessible::Id> wrappers;
    return wrappers;
}

// Deletes the wrappers whose items their list has deleted.
void forgetLostItems() {
    auto& wrappers = itemWrappers();
    for (auto it = wrappers.begin(); it != wrappers.end();) {
        auto* wrapper = static_cast<ScreenPixelInterface*>(QAccessible::accessibleInterface(*it));
        if (wrapper != nullptr && wrapper->wrapped() != nullptr) {
            ++it;
            continue;
        }
        if (wrapper != nullptr) {
            QAccessible::deleteAccessibleInterface(*it);
        }
        it = wrappers.erase(it);
    }
}

void ScreenPixelInterface::Table::modelChange(QAccessibleTableModelChangeEvent* event) {
    // The list deletes the items that changed here.
    table_->modelChange(event);
    forgetLostItems();
}

// What screen readers are to be given for an interface Qt or the program
// handed out: a widget's wrapper from Qt's cache, an item's from ours.
QAccessibleInterface* inScreenPixels(QAccessibleInterface* found) {
    if (found == nullptr || dynamic_cast<ScreenPixelInterface*>(found) != nullptr) {
        return found;
    }
    if (QObject* object = found->object()) {
        return object->isWidgetType() ? QAccessible::queryAccessibleInterface(object) : found;
    }
    const QAccessible::Id id = QAccessible::uniqueId(found);
    auto& wrappers = itemWrappers();
    if (const auto known = wrappers.constFind(id); known != wrappers.constEnd()) {
        auto* wrapper =
            static_cast<ScreenPixelInterface*>(QAccessible::accessibleInterface(*known));
        if (wrapper != nullptr && wrapper->wrapped() == found) {
            return wrapper;
        }
    }
    forgetLostItems();
    auto* wrapper = new ScreenPixelInterface(found, false);
    wrappers.insert(id, QAccessible::registerAccessibleInterface(wrapper));
    return wrapper;
}

// Asked for each class name of an object, most derived first: wraps the
// interface the other factories, or Qt's own, make for a widget. While they
// are asked for that widget this factory stays out.
QAccessibleInterface* wrappedInterface(const QString&, QObject* object) {
    static QObject* beingAsked = nullptr;
    if (object == nullptr || object == beingAsked || !object->isWidgetType()) {
        return nullptr;
    }
    QObject* const outer = std::exchange(beingAsked, object);
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    beingAsked = outer;
    // Qt's cache now holds `own` for the widget; it will hold the wrapper
    // instead, which Qt then hands out for the widget, and which deletes
    // `own` when the widget goes.
    return own != nullptr ? new ScreenPixelInterface(own, true) : nullptr;
}

}  // namespace

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(wrappedInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace accessible_extents
