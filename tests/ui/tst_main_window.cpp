// The main window as the program starts it: layout, listing clicks, keys, fit at the fonts in use.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <string>
#include <string_view>

#include "program_windows.h"
#include "puzzle/collation.h"
#include "puzzle/result_listing.h"
#include "quorvel_test_main.h"
#include "ui/list_box.h"
#include "zero_to_nine_lines.h"

namespace {

const QString Statement = QStringLiteral(
    "Consider the following equation where \"op\" \n"
    "represents one of the four basic operators + \n"
    "(addition), - (subtraction), * (multiplication) or / \n"
    "(division).\n"
    "\n"
    "X = 9 op 3 op 2  op 1\n"
    "\n"
    "Complete the equation by filling in the  \"op\" \n"
    "operators to produce integer X values 0 \n"
    "through 9 in as many ways as possible.\n"
    "\n"
    "\n"
    "Source:  Wexmoor\n"
    "                             ");

// Counts the repaints of a window that reach one of its widgets: each update
// request the window handles is one repaint, and the widget's paint events
// (or its children's) tell which of them reached it.
class RepaintCount : public QObject {
  public:
    RepaintCount(QWidget* window, QWidget* widget) : window_(window) {
        window->installEventFilter(this);
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

    int reached() const { return int(reached_.size()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            requests_ += event->type() == QEvent::UpdateRequest ? 1 : 0;
        } else if (event->type() == QEvent::Paint) {
            reached_.insert(requests_);
        }
        return false;
    }

  private:
    QWidget* window_;
    int requests_ = 0;
    QSet<int> reached_;
};

// The margin between the window's edge and its controls (the layout's BorderWidth).
constexpr int Border = 10;

QStringList zeroToNineLines() {
    QStringList lines;
    for (std::string_view line : ZeroToNineLines) {
        lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    return lines;
}

// Where the text of a button may go before it is clipped.
int buttonTextRoom(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Shows `window`, a main window of the test's own so that the program's
// stays open for the other tests, and puts the focus on its control named
// `focus`, which it returns; null if the window never became active.
QWidget* showWithFocusOn(TForm1& window, const QString& focus) {
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        return nullptr;
    }
    auto* control = window.findChild<QWidget*>(focus);
    control->setFocus();
    return control;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void startsEmptyWithTheStatement();
    void controlsAreWhereTheyWereLaidOut_data();
    void controlsAreWhereTheyWereLaidOut();
    void statementIsDrawnWhereItWasLaidOut();
    void tabOrder();
    void maximiseRequestKeepsTheLayout();
    void listingButtons_data();
    void listingButtons();
    void clicksReplaceTheList();
    void sortsInTheEnvironmentsCollation_data();
    void sortsInTheEnvironmentsCollation();
    void aListingClickPaintsTheListOnce_data();
    void aListingClickPaintsTheListOnce();
    void editingTheStatementChangesNoResult();
    void keyboardActivatesTheFocusedButton_data();
    void keyboardActivatesTheFocusedButton();
    void ctrlWClosesTheWindow_data();
    void ctrlWClosesTheWindow();
    void ctrlQQuits_data();
    void ctrlQQuits();
    void everyControlHasAnAccessibleName();
    void isAFrameNamedByItsTitle();
    void everyWindowCarriesTheIconInEverySize();
    void listingAnnouncesTheCount_data();
    void listingAnnouncesTheCount();
    void listKeys_data();
    void listKeys();
    void contextMenuCopiesAll_data();
    void contextMenuCopiesAll();
    void everythingFitsAtTheFontsInUse();
    void copyingResults();

  private:
    ListBox* list() { return control<ListBox>(Form1, "ListBox1"); }
};

void TestMainWindow::initTestCase() {
    QVERIFY(createProgramWindows());
    QCOMPARE(static_cast<Application*>(qApp)->mainForm(), Form1);
}

void TestMainWindow::startsEmptyWithTheStatement() {
    QVERIFY(list() != nullptr);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(control<QPlainTextEdit>(Form1, "Memo1")->toPlainText(), Statement);
    QCOMPARE(control<QPlainTextEdit>(Form1, "Memo1")->document()->blockCount(), 14);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Quorvel Puzzle"));
    // Where it was laid out, since that fits on this screen.
    QCOMPARE(Form1->pos(), QPoint(339, 209));
    QCOMPARE(control<QPushButton>(Form1, "OneNineBtn")->text(),
             QStringLiteral("Show results 0 thorugh 9"));
    QCOMPARE(control<QPushButton>(Form1, "AllBtn")->text(), QStringLiteral("Show all results"));
    QCOMPARE(control<QPushButton>(Form1, "AboutBtn")->text(), QStringLiteral("About"));
    QVERIFY(AboutBox != nullptr);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(QApplication::topLevelWidgets().count(AboutBox), 1);
    // Nothing announced yet: the notification is hidden and says nothing.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    QAccessibleInterface* notification = window->child(window->childCount() - 1);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QVERIFY(notification->state().invisible);
    QVERIFY(notification->text(QAccessible::Name).isEmpty());
}

void TestMainWindow::controlsAreWhereTheyWereLaidOut_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Left and top inside the border, width and height, as laid out.
    QTest::newRow("ListBox1") << "ListBox1" << QRect(312, 40, 121, 265);
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 0, 281, 241);
    QTest::newRow("OneNineBtn") << "OneNineBtn" << QRect(0, 264, 137, 25);
    QTest::newRow("AllBtn") << "AllBtn" << QRect(160, 264, 121, 25);
    QTest::newRow("AboutBtn") << "AboutBtn" << QRect(320, 0, 75, 25);
}

void TestMainWindow::controlsAreWhereTheyWereLaidOut() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* widget = control<QWidget>(Form1, name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), geometry.translated(Border, Border));
    // The controls span 433 x 305; the window fits them and its border.
    QCOMPARE(Form1->size(), QSize(433 + 2 * Border, 305 + 2 * Border));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
}

void TestMainWindow::statementIsDrawnWhereItWasLaidOut() {
    // The yellow statement, as the window draws it: yellow just inside each
    // corner of its box (where no text goes), not just outside it.
    const QImage drawn = Form1->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const QRect box(Border, Border, 281, 241);
    const auto at = [&drawn, ratio](int x, int y) {
        return drawn.pixelColor(QPoint(x, y) * ratio);
    };
    for (const QPoint& corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const QPoint inward(corner.x() == box.left() ? 3 : -3, corner.y() == box.top() ? 3 : -3);
        const QColor inside = at(corner.x() + inward.x(), corner.y() + inward.y());
        const QColor outside = at(corner.x() - inward.x(), corner.y() - inward.y());
        QVERIFY2(inside == QColor(Qt::yellow), qPrintable(inside.name()));
        QVERIFY2(outside != QColor(Qt::yellow), qPrintable(outside.name()));
    }
}

void TestMainWindow::tabOrder() {
    QStringList order;
    QWidget* widget = list();
    for (int i = 0; i < 5; ++i) {
        order << widget->objectName();
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus));
    }
    QCOMPARE(order, (QStringList{"ListBox1", "Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}));
    QCOMPARE(widget, list());
}

void TestMainWindow::maximiseRequestKeepsTheLayout() {
    const QRect list = control<QWidget>(Form1, "ListBox1")->geometry();
    // As the title bar Qt draws on Wayland asks: through the window.
    Form1->windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY(!(Form1->windowState() & Qt::WindowMaximized) &&
                Form1->maximumSize() == QSize(453, 325));
    QCOMPARE(Form1->size(), QSize(453, 325));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QCOMPARE(control<QWidget>(Form1, "ListBox1")->geometry(), list);
}

void TestMainWindow::listingButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last");
    QTest::newRow("0 to 9") << "OneNineBtn" << 25 << "   9 = 9 + 3 - 2 - 1 ";
    QTest::newRow("all") << "AllBtn" << 48 << "  55 = 9 * 3 * 2 + 1 ";
}

void TestMainWindow::listingButtons() {
    QFETCH(QString, button);
    QFETCH(int, lines);
    QFETCH(QString, last);
    QTest::mouseClick(control<QPushButton>(Form1, button), Qt::LeftButton);
    const QStringList shown = list()->lines();
    QCOMPARE(shown.size(), lines);
    // Ascending X: both listings start with the known lines of 0 to 9, and
    // the larger values follow in order, each choice once, up to the last.
    QCOMPARE(shown.mid(0, 25), zeroToNineLines());
    QCOMPARE(shown.last(), last);
    static const QRegularExpression resultLine(
        QStringLiteral("^ *([0-9]+) = 9 [-+*/] 3 [-+*/] 2 [-+*/] 1 $"));
    int previous = 10;
    for (const QString& line : shown.mid(25)) {
        const QRegularExpressionMatch match = resultLine.match(line);
        QVERIFY2(match.hasMatch() && line.size() == 21, qPrintable(line));
        QVERIFY2(match.captured(1).toInt() >= previous, qPrintable(line));
        previous = match.captured(1).toInt();
    }
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(list()->verticalScrollBar()->value(), 0);
}

void TestMainWindow::clicksReplaceTheList() {
    auto* oneNine = control<QPushButton>(Form1, "OneNineBtn");
    auto* all = control<QPushButton>(Form1, "AllBtn");
    QTest::mouseClick(oneNine, Qt::LeftButton);
    const QStringList zeroToNine = list()->lines();
    QTest::mouseClick(oneNine, Qt::LeftButton);
    QCOMPARE(list()->lines(), zeroToNine);

    QTest::mouseClick(all, Qt::LeftButton);
    QCOMPARE(list()->count(), 48);
    // Leave a selection and a scrolled list behind; the next click clears both.
    list()->setCurrentRow(47);
    list()->scrollToBottom();
    QVERIFY(list()->verticalScrollBar()->value() > 0);
    QTest::mouseClick(oneNine, Qt::LeftButton);
    QCOMPARE(list()->lines(), zeroToNine);
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(list()->currentItem(), nullptr);
    QCOMPARE(list()->verticalScrollBar()->value(), 0);
}

void TestMainWindow::sortsInTheEnvironmentsCollation_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcCollate");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("collation");
    // en_US_POSIX orders the operators by their codes, root does not: the
    // first of the lines for 3 tells them apart.
    QTest::addColumn<QString>("firstThree");
    const QString root = QStringLiteral("   3 = 9 - 3 - 2 - 1 ");
    const QString posix = QStringLiteral("   3 = 9 - 3 * 2 * 1 ");
    QTest::newRow("none set") << QByteArray() << QByteArray() << QByteArray() << "" << root;
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("en_US_POSIX")
                                << "en_US_POSIX" << posix;
    QTest::newRow("LC_COLLATE before LANG")
        << QByteArray() << QByteArray("en_US_POSIX") << QByteArray("C") << "en_US_POSIX" << posix;
    QTest::newRow("LC_ALL before LC_COLLATE")
        << QByteArray("C") << QByteArray("en_US_POSIX") << QByteArray("en_US_POSIX") << "" << root;
}

// The start-up reads the locale from the environment, in the order the C
// library gives the variables, and the window sorts in its collation.
void TestMainWindow::sortsInTheEnvironmentsCollation() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcCollate);
    QFETCH(QByteArray, lang);
    QFETCH(QString, collation);
    QFETCH(QString, firstThree);
    const auto setOrUnset = [](const char* name, const QByteArray& value) {
        return value.isNull() ? qunsetenv(name) : qputenv(name, value);
    };
    const char* const names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    const QByteArray values[] = {lcAll, lcCollate, lang};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = qgetenv(names[i]);
        setOrUnset(names[i], values[i]);
    }
    TForm1 window(collation_locale::fromEnvironment());
    for (int i = 0; i < 3; ++i) {
        setOrUnset(names[i], saved[i]);
    }
    control<QPushButton>(&window, "OneNineBtn")->click();
    const QStringList shown = control<ListBox>(&window, "ListBox1")->lines();
    QCOMPARE(shown.size(), 25);
    QCOMPARE(shown.at(5), firstThree);
    QStringList expected;
    for (const std::string& line :
         puzzle::CollectResults(0, 9, puzzle::LineCollator(collation.toStdString()))) {
        expected << QString::fromStdString(line);
    }
    QCOMPARE(shown, expected);
}

void TestMainWindow::aListingClickPaintsTheListOnce_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::newRow("0 to 9 on an empty list") << QString() << QStringLiteral("OneNineBtn");
    QTest::newRow("all after 0 to 9") << QStringLiteral("OneNineBtn") << QStringLiteral("AllBtn");
    QTest::newRow("all again") << QStringLiteral("AllBtn") << QStringLiteral("AllBtn");
    QTest::newRow("0 to 9 after all") << QStringLiteral("AllBtn") << QStringLiteral("OneNineBtn");
}

// The old lines go and the new ones come in one repaint of the list, as
// the user sees it: not the list first and its lines again once laid out.
void TestMainWindow::aListingClickPaintsTheListOnce() {
    QFETCH(QString, before);
    QFETCH(QString, button);
    auto* clicked = control<QPushButton>(Form1, button);
    if (before.isEmpty()) {
        list()->setLines({});
    } else {
        QTest::mouseClick(control<QPushButton>(Form1, before), Qt::LeftButton);
    }
    // The focus leaving the list would repaint it too: that is not the listing.
    clicked->setFocus();
    QTest::qWait(100);
    const QStringList old = list()->lines();
    RepaintCount repaints(Form1, list());
    QTest::mouseClick(clicked, Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(list()->lines() != old || before == button);
    QCOMPARE(repaints.reached(), 1);
}

void TestMainWindow::editingTheStatementChangesNoResult() {
    auto* memo = control<QPlainTextEdit>(Form1, "Memo1");
    QTest::mouseClick(control<QPushButton>(Form1, "AllBtn"), Qt::LeftButton);
    const QStringList before = list()->lines();
    memo->clear();
    QTest::keyClicks(memo, "9 * 9");
    QTest::mouseClick(control<QPushButton>(Form1, "AllBtn"), Qt::LeftButton);
    QCOMPARE(list()->lines(), before);
    QCOMPARE(memo->toPlainText(), QStringLiteral("9 * 9"));
    memo->setPlainText(Statement);
}

void TestMainWindow::keyboardActivatesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestMainWindow::keyboardActivatesTheFocusedButton() {
    QFETCH(int, key);
    auto* oneNine = control<QPushButton>(Form1, "OneNineBtn");
    auto* all = control<QPushButton>(Form1, "AllBtn");
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    oneNine->setFocus();
    QTest::keyClick(oneNine, Qt::Key(key));
    QCOMPARE(list()->count(), 25);
    all->setFocus();
    QTest::keyClick(all, Qt::Key(key));
    QCOMPARE(list()->count(), 48);
}

// The focus may be on any control, the editable statement included.
void TestMainWindow::ctrlWClosesTheWindow_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("in the statement") << "Memo1";
    QTest::newRow("in the list") << "ListBox1";
    QTest::newRow("on a button") << "AllBtn";
}

void TestMainWindow::ctrlWClosesTheWindow() {
    QFETCH(QString, focus);
    TForm1 window(collation_locale::fromEnvironment());
    QWidget* control = showWithFocusOn(window, focus);
    QVERIFY(control != nullptr);
    QTest::keyClick(control, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
}

void TestMainWindow::ctrlQQuits_data() { ctrlWClosesTheWindow_data(); }

void TestMainWindow::ctrlQQuits() {
    QFETCH(QString, focus);
    TForm1 window(collation_locale::fromEnvironment());
    QWidget* control = showWithFocusOn(window, focus);
    QVERIFY(control != nullptr);
    // Quitting ends the event loop with status 0; status 2 if it never does.
    QTimer::singleShot(0, control,
                       [control] { QTest::keyClick(control, Qt::Key_Q, Qt::ControlModifier); });
    QTimer neverQuit;
    neverQuit.callOnTimeout([] { QCoreApplication::exit(2); });
    neverQuit.start(10000);
    const int status = QCoreApplication::exec();
    // Quitting closed every window; the program's own is needed again.
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(status, 0);
    QVERIFY(!window.isVisible());
}

void TestMainWindow::everyControlHasAnAccessibleName() {
    for (const char* name : {"ListBox1", "Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(control<QWidget>(Form1, name));
        QVERIFY2(accessible != nullptr, name);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), name);
    }
    QAccessibleInterface* results = QAccessible::queryAccessibleInterface(list());
    QCOMPARE(results->text(QAccessible::Name), QStringLiteral("Results"));
    QVERIFY(results->text(QAccessible::Description).contains(QStringLiteral("ascending order")));
}

void TestMainWindow::isAFrameNamedByItsTitle() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quorvel Puzzle"));
    for (const char* name : {"ListBox1", "Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(control<QWidget>(Form1, name));
        QVERIFY2(window->indexOfChild(accessible) >= 0, name);
        QCOMPARE(accessible->parent(), window);
    }
}

// Set once the main window is up; the About box takes the program's icon.
// Every size from 16 to 512 px is there as drawn, not scaled from another.
void TestMainWindow::everyWindowCarriesTheIconInEverySize() {
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(AboutBox)}) {
        const QIcon icon = window->windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
        }
    }
    // The 32 px one is MAINICON: at most 16 colours.
    const QImage small = QApplication::windowIcon().pixmap(QSize(32, 32), 1.0).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            colours.insert(small.pixel(x, y));
        }
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
}

void TestMainWindow::listingAnnouncesTheCount_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("announced");
    QTest::newRow("0 to 9") << "OneNineBtn"
                            << "25 results";
    QTest::newRow("all") << "AllBtn"
                         << "48 results";
}

void TestMainWindow::listingAnnouncesTheCount() {
    QFETCH(QString, button);
    QFETCH(QString, announced);
    auto* pressed = control<QPushButton>(Form1, button);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, Qt::Key_Space);

    // The window's last accessible child, after its controls: a notification
    // that screen readers speak as it appears, nowhere on screen.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    QAccessibleInterface* notification = window->child(window->childCount() - 1);
    QVERIFY(notification != nullptr);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->parent(), window);
    QCOMPARE(window->indexOfChild(notification), window->childCount() - 1);
    QCOMPARE(notification->text(QAccessible::Name), announced);
    QVERIFY(!notification->state().invisible);
    QVERIFY(notification->rect().isEmpty());
    // The user stays on the button.
    QCOMPARE(QApplication::focusWidget(), pressed);
}

void TestMainWindow::listKeys_data() {
    // Whether the list is entered by Tab after the listing; if not, it has
    // the focus while it is filled, as when a screen reader presses the
    // listing button through its accessible action.
    QTest::addColumn<bool>("entered");
    QTest::addColumn<QList<int>>("keys");
    // The line selected after each key; -1 for a page further down, where
    // the line at the bottom of the view before the key is the first.
    QTest::addColumn<QList<int>>("rows");
    const int keypadDown = -Qt::Key_Down;
    QTest::newRow("Down") << true << QList<int>{Qt::Key_Down} << QList<int>{0};
    QTest::newRow("Home") << true << QList<int>{Qt::Key_Home} << QList<int>{0};
    QTest::newRow("Up") << true << QList<int>{Qt::Key_Up} << QList<int>{0};
    QTest::newRow("Page Up") << true << QList<int>{Qt::Key_PageUp} << QList<int>{0};
    QTest::newRow("End") << true << QList<int>{Qt::Key_End} << QList<int>{47};
    QTest::newRow("Page Down") << true << QList<int>{Qt::Key_PageDown} << QList<int>{-1};
    QTest::newRow("keypad Down") << true << QList<int>{keypadDown} << QList<int>{0};
    QTest::newRow("Down Down Up") << true << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                  << QList<int>{0, 1, 0};
    QTest::newRow("Down End Up Home")
        << true << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home}
        << QList<int>{0, 47, 46, 0};
    QTest::newRow("Down Page Down Page Up")
        << true << QList<int>{Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp}
        << QList<int>{0, -1, 0};
    QTest::newRow("filled in it, Down") << false << QList<int>{Qt::Key_Down} << QList<int>{0};
    QTest::newRow("filled in it, End") << false << QList<int>{Qt::Key_End} << QList<int>{47};
}

void TestMainWindow::listKeys() {
    QFETCH(bool, entered);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, rows);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    if (entered) {
        QTest::mouseClick(control<QPushButton>(Form1, "AllBtn"), Qt::LeftButton);
        control<QPushButton>(Form1, "AboutBtn")->setFocus(Qt::TabFocusReason);
        list()->setFocus(Qt::TabFocusReason);
    } else {
        list()->setFocus(Qt::TabFocusReason);
        control<QPushButton>(Form1, "AllBtn")->click();
    }
    QVERIFY(list()->hasFocus());
    QVERIFY(list()->selectedItems().isEmpty());

    // A move to a line is what Qt tells screen readers, which then speak
    // that line: one move for each key. (Offscreen, with no screen reader,
    // Qt sends nothing to listen to; the end-to-end tests listen.)
    QSignalSpy changes(list(), &QListWidget::currentRowChanged);
    const int linesInView = list()->viewport()->height() / list()->itemHeight();
    int row = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const bool keypad = keys.at(i) < 0;
        QTest::keyClick(list(), Qt::Key(qAbs(keys.at(i))),
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
        row = rows.at(i) < 0 ? qMin(row + linesInView - 1, list()->count() - 1) : rows.at(i);
        const QByteArray step = QByteArray::number(i + 1);
        QList<int> moves;
        for (const QList<QVariant>& change : changes) {
            if (change.first().toInt() >= 0) {
                moves << change.first().toInt();
            }
        }
        QCOMPARE(moves.size(), i + 1);
        QCOMPARE(moves.last(), row);
        // What a sighted user sees: that line selected, current and in view.
        QCOMPARE(list()->selectedItems(), QList<QListWidgetItem*>{list()->item(row)});
        QVERIFY2(list()->viewport()->rect().contains(list()->visualItemRect(list()->item(row))),
                 step.constData());
    }
}

// Which listing fills the list first (none: it stays empty), and what the
// list's menu then offers.
void TestMainWindow::contextMenuCopiesAll_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("all results") << "AllBtn" << QStringList{"Copy (disabled)", "Copy all"};
    QTest::newRow("an empty list")
        << QString() << QStringList{"Copy (disabled)", "Copy all (disabled)"};
}

void TestMainWindow::contextMenuCopiesAll() {
    QFETCH(QString, button);
    QFETCH(QStringList, offered);
    if (button.isEmpty()) {
        list()->setLines({});
    } else {
        QTest::mouseClick(control<QPushButton>(Form1, button), Qt::LeftButton);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("untouched"));
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            seen << action->text() + (action->isEnabled() ? "" : " (disabled)");
        }
        menu->actions().last()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            list()->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list()->viewport(), &event);
    QCOMPARE(seen, offered);
    QCOMPARE(clipboard->text(),
             button.isEmpty() ? QStringLiteral("untouched") : list()->lines().join('\n'));
}

void TestMainWindow::everythingFitsAtTheFontsInUse() {
    // The substitute for the layout's font, at the layout's pixel sizes.
    const QFontInfo windowFont(Form1->font());
    QVERIFY2(windowFont.family() != QLatin1String("MS Sans Serif"), "no substitute in use");
    QCOMPARE(windowFont.pixelSize(), 11);
    QCOMPARE(QFontInfo(control<QPlainTextEdit>(Form1, "Memo1")->font()).pixelSize(), 13);

    for (auto* button : Form1->findChildren<QPushButton*>()) {
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= buttonTextRoom(button),
                 qPrintable(button->objectName()));
    }

    // The whole statement shows without scrolling; there is no scroll bar.
    auto* memo = control<QPlainTextEdit>(Form1, "Memo1");
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QTextBlock lastText = memo->document()->lastBlock();
    while (lastText.text().trimmed().isEmpty()) {
        lastText = lastText.previous();
    }
    QCOMPARE(lastText.text(), QStringLiteral("Source:  Wexmoor"));
    QTextCursor endOfText(lastText);
    endOfText.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(memo->cursorRect(endOfText).bottom() < memo->viewport()->height());

    QTest::mouseClick(control<QPushButton>(Form1, "AllBtn"), Qt::LeftButton);
    QVERIFY(list()->verticalScrollBar()->isVisible());
    const int room = list()->viewport()->width();
    for (const QString& line : list()->lines()) {
        QVERIFY2(list()->fontMetrics().horizontalAdvance(line) < room, qPrintable(line));
    }
    QCOMPARE(list()->visualItemRect(list()->item(0)).height(), 13);
}

void TestMainWindow::copyingResults() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("untouched"));

    list()->clear();
    list()->copyAll();
    list()->copySelection();
    QCOMPARE(clipboard->text(), QStringLiteral("untouched"));

    QTest::mouseClick(control<QPushButton>(Form1, "OneNineBtn"), Qt::LeftButton);
    list()->copySelection();
    QCOMPARE(clipboard->text(), QStringLiteral("untouched"));

    list()->setFocus();
    list()->setCurrentRow(3);
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), list()->item(3)->text());

    list()->copyAll();
    QCOMPARE(clipboard->text(), list()->lines().join('\n'));
    QCOMPARE(clipboard->text().count('\n'), 24);
}

QUORVEL_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
