// Accessible interfaces at a scale factor of 2: places in the screen's pixels, one interface for
// each widget and list line, and interfaces gone with what they describe.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

#include "platform/accessibility/accessible_extents.h"
#include "quorvel_test_main.h"

namespace {

// Where a widget is in the screen's pixels: the offscreen screen starts at
// 0,0, so twice its place and size in Qt's own pixels.
QRect inPixels(const QWidget* widget, const QRect& area) {
    // mapToGlobal() adds the window's own place before the doubling. The button at 10,10 in a
    // window at 40,30 is at 50,40 in Qt's pixels, which gives 100,80 and a size of 160 x 50.
    return QRect(widget->mapToGlobal(area.topLeft()) * 2, area.size() * 2);
}

// Qt keeps the interface in its own cache and owns it, so callers must not delete what they get
// here.
QAccessibleInterface* interfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

// The slots share one window and run in the order declared. listLines() counts on the three lines
// from initTestCase(), and refilledListLeavesNoStaleLines() replaces them with four, so those two
// cannot change places.
class TestAccessibleExtents : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void placesAreInScreenPixels_data();
    void placesAreInScreenPixels();
    void oneInterfaceForEachWidget();
    void listLines();
    void refilledListLeavesNoStaleLines();
    void textCharacters();
    void destroyedWidgetTakesItsInterfaces();

  private:
    // Owns the three controls below through Qt's parent link; their plain pointers are valid as
    // long as this window is.
    std::unique_ptr<QWidget> window_;
    QPushButton* button_ = nullptr;
    QListWidget* list_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

void TestAccessibleExtents::initTestCase() {
    // inPixels() multiplies by a fixed 2, so at another scale factor every expected place would be
    // wrong.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    // Comes before any interface is asked for: Qt caches the first interface made for an object
    // and hands out that same one afterwards.
    accessible_extents::install();
    window_ = std::make_unique<QWidget>();
    window_->setGeometry(40, 30, 300, 200);
    button_ = new QPushButton(QStringLiteral("Press"), window_.get());
    button_->setGeometry(10, 10, 80, 25);
    list_ = new QListWidget(window_.get());
    list_->setGeometry(100, 10, 90, 150);
    list_->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    text_ = new QPlainTextEdit(QStringLiteral("Consider the following"), window_.get());
    text_->setGeometry(200, 10, 90, 150);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestAccessibleExtents::placesAreInScreenPixels_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"window", "button", "list", "text"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestAccessibleExtents::placesAreInScreenPixels() {
    QFETCH(QString, name);
    // The casts are needed because a list pointer and a text pointer have no common type in a
    // conditional expression.
    QWidget* widget = name == "window"   ? window_.get()
                      : name == "button" ? static_cast<QWidget*>(button_)
                      : name == "list"   ? static_cast<QWidget*>(list_)
                                         : static_cast<QWidget*>(text_);
    QCOMPARE(interfaceOf(widget)->rect(), inPixels(widget, widget->rect()));
}

// Qt hands out one interface for a widget, whichever way it is reached.
void TestAccessibleExtents::oneInterfaceForEachWidget() {
    QAccessibleInterface* window = interfaceOf(window_.get());
    QAccessibleInterface* button = interfaceOf(button_);
    const int index = window->indexOfChild(button);
    // indexOfChild() gives -1 for a stranger, so this must hold before the index is used to go
    // back down to the same child.
    QVERIFY(index >= 0);
    QCOMPARE(window->child(index), button);
    QCOMPARE(button->parent(), window);
    QCOMPARE(button->object(), button_);
    QCOMPARE(button->role(), QAccessible::Button);
    QVERIFY(button->actionInterface() != nullptr);
    // The widget at a point given in the screen's pixels.
    const QPoint middle = inPixels(button_, button_->rect()).center();
    QCOMPARE(window->childAt(middle.x(), middle.y()), button);
    // The middle is 179,104, and halving it gives 89,52, which lies above the window's top edge at
    // 60 in screen pixels. In Qt's own pixels that point would still be on the button, so an
    // interface mixing up the two units fails here.
    QCOMPARE(window->childAt(middle.x() / 2, middle.y() / 2), nullptr);
}

void TestAccessibleExtents::listLines() {
    QAccessibleInterface* list = interfaceOf(list_);
    QCOMPARE(list->childCount(), 3);
    QAccessibleInterface* line = list->child(1);
    QVERIFY(line != nullptr);
    // Asking twice has to give the same pointer, so a line's interface is kept and not made anew
    // for each call.
    QCOMPARE(list->child(1), line);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("two"));
    QCOMPARE(line->parent(), list);
    QCOMPARE(list->indexOfChild(line), 1);
    QCOMPARE(list->tableInterface()->cellAt(1, 0), line);
    // visualItemRect() is relative to the viewport, not to the list with its frame, hence the
    // viewport in the conversion below.
    const QRect place = list_->visualItemRect(list_->item(1));
    QCOMPARE(line->rect(), inPixels(list_->viewport(), place));
    const QPoint middle = line->rect().center();
    QCOMPARE(list->childAt(middle.x(), middle.y()), line);
    list_->setCurrentRow(1);
    QCOMPARE(list->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{line});
}

// Lines the list deletes take their interfaces along; the new ones report
// their own places.
void TestAccessibleExtents::refilledListLeavesNoStaleLines() {
    QAccessibleInterface* list = interfaceOf(list_);
    // The id is kept instead of the pointer, which may dangle once the line is gone; an id can
    // still be looked up afterwards.
    const QAccessible::Id old = QAccessible::uniqueId(list->child(2));
    list_->clear();
    // What Qt tells the list's interface while a screen reader listens; the
    // offscreen platform has none.
    QAccessibleTableModelChangeEvent reset(list_, QAccessibleTableModelChangeEvent::ModelReset);
    list->tableInterface()->modelChange(&reset);
    list_->addItems({QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("six"),
                     QStringLiteral("seven")});
    QCOMPARE(list->childCount(), 4);
    QAccessibleInterface* line = list->child(2);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("six"));
    QCOMPARE(line->rect(), inPixels(list_->viewport(), list_->visualItemRect(list_->item(2))));
    // Both outcomes are accepted: the id is forgotten, or its interface remains but reports itself
    // invalid.
    QAccessibleInterface* stale = QAccessible::accessibleInterface(old);
    QVERIFY(stale == nullptr || !stale->isValid());
}

void TestAccessibleExtents::textCharacters() {
    QAccessibleTextInterface* text = interfaceOf(text_)->textInterface();
    QVERIFY(text != nullptr);
    QTextCursor cursor = text_->textCursor();
    // Position 5 lies between the "i" and the "d" of "Consider", so the character at offset 5 is
    // the "d".
    cursor.setPosition(5);
    const QRect before = inPixels(text_->viewport(), text_->cursorRect(cursor));
    const QRect character = text->characterRect(5);
    // The character holds the place just after the cursor before it.
    QVERIFY2(character.contains(QPoint(before.right() + 1, before.center().y())),
             qPrintable(QStringLiteral("character at %1,%2 %3x%4, cursor at %5,%6")
                            .arg(character.x())
                            .arg(character.y())
                            .arg(character.width())
                            .arg(character.height())
                            .arg(before.x())
                            .arg(before.y())));
    const QPoint middle = character.center();
    // The way back from a point to an offset has to agree with characterRect(), and a point
    // outside the text, here the window's top left corner, has to give -1.
    QCOMPARE(text->offsetAtPoint(middle), 5);
    QCOMPARE(text->offsetAtPoint(inPixels(window_.get(), QRect(0, 0, 1, 1)).topLeft()), -1);
}

void TestAccessibleExtents::destroyedWidgetTakesItsInterfaces() {
    // A list of its own, so that deleting it leaves the shared controls intact. Deleting a child
    // also takes it off its parent, so window_ does not delete it again.
    auto* doomed = new QListWidget(window_.get());
    doomed->addItems({QStringLiteral("a"), QStringLiteral("b")});
    QAccessibleInterface* wrapper = interfaceOf(doomed);
    // Both ids are read while the list is alive, since wrapper must not be used after the delete.
    const QAccessible::Id id = QAccessible::uniqueId(wrapper);
    const QAccessible::Id line = QAccessible::uniqueId(wrapper->child(0));
    QCOMPARE(wrapper->childCount(), 2);
    delete doomed;
    // The widget's own interface must be gone outright, whereas the line's may linger as long as
    // it is invalid.
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    QAccessibleInterface* stale = QAccessible::accessibleInterface(line);
    QVERIFY(stale == nullptr || !stale->isValid());
    // The next widget asked for does not meet what was left.
    QCOMPARE(interfaceOf(button_)->childCount(), 0);
}

QUORVEL_TEST_MAIN(TestAccessibleExtents)
#include "tst_accessible_extents.moc"
