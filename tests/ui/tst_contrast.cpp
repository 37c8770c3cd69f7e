// Every text and focus sign of both windows, as drawn, against what it is drawn on: WCAG 2.1
// contrast. Run once per desktop theme; QUORVEL_EXPECTED_FACE (light or dark) says which kind
// the run's theme must be, and QUORVEL_EXPECTED_CONTRAST=high that it is a high-contrast one,
// so a theme that failed to load or to be recognised cannot pass.
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/appearance/contrast.h"
#include "platform/appearance/high_contrast.h"
#include "program_windows.h"
#include "quorvel_test_main.h"
#include "ui/list_box.h"

using contrast::contrastRatio;

namespace {

// WCAG 2.1's goals, stated here rather than read from the code under test:
// text 4.5:1 and large text 3:1 (1.4.3), 7:1 and 4.5:1 under a high-contrast
// theme (the enhanced level, 1.4.6), and 3:1 for a sign that is not text,
// such as a focus ring (1.4.11).
constexpr double TextGoal = 4.5;
constexpr double LargeTextGoal = 3.0;
constexpr double HighContrastTextGoal = 7.0;
constexpr double HighContrastLargeTextGoal = 4.5;
constexpr double SignGoal = 3.0;

struct Measured {
    QColor background;  // the commonest colour of the area
    QColor text;        // the colour that stands out most from it
    double ratio = 0;
};

// Measures one area of a window's drawn image, given in the window's
// coordinates. The area should hold text and its background only, no borders.
Measured measure(const QImage& image, const QRect& area) {
    const QRect pixels(area.topLeft() * image.devicePixelRatio(),
                       area.size() * image.devicePixelRatio());
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Measured result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.background = QColor(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(QColor(it.key()), result.background);
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.text = QColor(it.key());
        }
    }
    return result;
}

// Where a control's text goes, in its window's coordinates.
QRect textArea(QWidget* control) {
    QRect area = control->rect();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        area = edit->viewport()->geometry();
    }
    return QRect(control->mapTo(control->window(), area.topLeft()), area.size());
}

QString describe(const Measured& seen) {
    return QStringLiteral("%1 on %2: %3:1")
        .arg(seen.text.name(), seen.background.name())
        .arg(seen.ratio, 0, 'f', 2);
}

bool lightTheme() { return QApplication::palette().color(QPalette::Window).lightness() > 128; }

double textGoal() { return high_contrast::inUse() ? HighContrastTextGoal : TextGoal; }

// How far a control's outline, the band within three pixels of its edge,
// differs between two images of its window: the highest contrast between
// the same pixel in both.
double outlineChange(const QImage& focused, const QImage& unfocused, const QRect& area) {
    const qreal ratio = focused.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    const int margin = qRound(3 * ratio);
    const QRegion band =
        QRegion(pixels.adjusted(-margin, -margin, margin, margin).intersected(focused.rect())) -
        QRegion(pixels.adjusted(margin, margin, -margin, -margin));
    double most = 1;
    for (const QRect& part : band) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                most = qMax(most, contrastRatio(QColor(focused.pixel(x, y)),
                                                QColor(unfocused.pixel(x, y))));
            }
        }
    }
    return most;
}

// How plainly a control's edge stands out from the window around it. Each
// side counts as its best line among the two pixels inside the edge, a line
// as its least distinct pixel from the window's colour (the corners left
// out); the edge counts as its worst side. The window's colour is the
// commonest in a band just outside the ring the focus would draw.
double edgeContrast(const QImage& image, const QRect& area) {
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    const int corner = qRound(4 * ratio);
    const int band = qRound(2 * ratio);
    QHash<QRgb, int> counts;
    const QRegion around =
        QRegion(pixels.adjusted(-2 * band - 1, -2 * band - 1, 2 * band + 1, 2 * band + 1)
                    .intersected(image.rect())) -
        QRegion(pixels.adjusted(-band - 1, -band - 1, band + 1, band + 1));
    for (const QRect& part : around) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                ++counts[image.pixel(x, y)];
            }
        }
    }
    QRgb window = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(window)) {
            window = it.key();
        }
    }
    // A line from `from`, `length` pixels long in the direction `step`.
    const auto line = [&](QPoint from, QPoint step, int length) {
        double least = 21;
        for (int i = 0; i < length; ++i, from += step) {
            least = qMin(least, contrastRatio(QColor(image.pixel(from)), QColor(window)));
        }
        return least;
    };
    const int across = pixels.width() - 2 * corner;
    const int down = pixels.height() - 2 * corner;
    double worst = 21;
    const QPoint sides[][3] = {
        {pixels.topLeft() + QPoint(corner, 0), QPoint(1, 0), QPoint(0, 1)},
        {pixels.bottomLeft() + QPoint(corner, 0), QPoint(1, 0), QPoint(0, -1)},
        {pixels.topLeft() + QPoint(0, corner), QPoint(0, 1), QPoint(1, 0)},
        {pixels.topRight() + QPoint(0, corner), QPoint(0, 1), QPoint(-1, 0)},
    };
    for (const auto& [start, step, inwards] : sides) {
        const int length = step.x() != 0 ? across : down;
        double best = 1;
        for (int depth = 0; depth < band; ++depth) {
            best = qMax(best, line(start + inwards * depth, step, length));
        }
        worst = qMin(worst, best);
    }
    return worst;
}

QRect inWindow(QWidget* control, const QRect& area) {
    return QRect(control->mapTo(control->window(), area.topLeft()), area.size());
}

}  // namespace

class TestContrast : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase() { AboutBox->hide(); }
    void themeIsTheExpectedOne();
    void everyText_data();
    void everyText();
    void selectedLine_data();
    void selectedLine();
    void focusRing_data();
    void focusRing();
    void currentLine();
    void noRingOnTheSelectedLine();
    void controlEdges_data();
    void controlEdges();
    void lookFollowsTheTheme();
};

void TestContrast::initTestCase() {
    QVERIFY(createProgramWindows());
    QTest::mouseClick(control<QPushButton>(Form1, "OneNineBtn"), Qt::LeftButton);
    // Shown side by side, each drawn as it is on screen.
    AboutBox->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
}

void TestContrast::themeIsTheExpectedOne() {
    const QByteArray expected = qgetenv("QUORVEL_EXPECTED_FACE");
    QVERIFY2(expected == "light" || expected == "dark", "set QUORVEL_EXPECTED_FACE");
    QCOMPARE(lightTheme(), expected == "light");
    QCOMPARE(high_contrast::inUse(), qgetenv("QUORVEL_EXPECTED_CONTRAST") == "high");
}

void TestContrast::everyText_data() {
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("goal");
    const double text = textGoal();
    for (const char* name : {"Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QTest::newRow(name) << static_cast<QWidget*>(Form1) << QString(name) << text;
    }
    QTest::newRow("ProductName") << static_cast<QWidget*>(AboutBox) << "ProductName"
                                 << (high_contrast::inUse() ? HighContrastLargeTextGoal
                                                            : LargeTextGoal);
    for (const char* name : {"Version", "Copyright", "Comments", "OKButton"}) {
        QTest::newRow(name) << static_cast<QWidget*>(AboutBox) << QString(name) << text;
    }
}

void TestContrast::everyText() {
    QFETCH(QWidget*, window);
    QFETCH(QString, name);
    QFETCH(double, goal);
    auto* widget = control<QWidget>(window, name);
    QVERIFY(widget != nullptr);
    const Measured seen = measure(window->grab().toImage(), textArea(widget));
    QVERIFY2(seen.ratio >= goal, qPrintable(describe(seen)));
}

void TestContrast::selectedLine_data() {
    QTest::addColumn<bool>("mainWindowActive");
    QTest::addColumn<bool>("listFocused");
    QTest::newRow("main window active") << true << false;
    QTest::newRow("main window active, focus in the list") << true << true;
    QTest::newRow("main window inactive") << false << false;
}

void TestContrast::selectedLine() {
    QFETCH(bool, mainWindowActive);
    QFETCH(bool, listFocused);
    QWidget* active = mainWindowActive ? static_cast<QWidget*>(Form1) : AboutBox;
    active->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), active);
    auto* list = control<ListBox>(Form1, "ListBox1");
    if (listFocused) {
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
    } else {
        control<QWidget>(Form1, "AboutBtn")->setFocus();
    }
    list->setCurrentRow(1);
    const QImage image = Form1->grab().toImage();
    for (int row : {0, 1}) {
        const QRect item = list->visualItemRect(list->item(row)).adjusted(1, 1, -1, -1);
        const QRect area(list->viewport()->mapTo(Form1, item.topLeft()), item.size());
        const Measured seen = measure(image, area);
        QVERIFY2(seen.ratio >= textGoal(),
                 qPrintable(QStringLiteral("line %1, %2").arg(row).arg(describe(seen))));
    }
    list->clearSelection();
}

void TestContrast::focusRing_data() {
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("elsewhere");
    for (const char* name : {"ListBox1", "Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QTest::newRow(name) << static_cast<QWidget*>(Form1) << QString(name)
                            << QString(qstrcmp(name, "ListBox1") == 0 ? "Memo1" : "ListBox1");
    }
    // The box's only focusable control: its unfocused look is with no focus.
    QTest::newRow("OKButton") << static_cast<QWidget*>(AboutBox) << "OKButton" << QString();
}

// The focused control's outline differs from its unfocused look by 3:1 or
// more somewhere: the ring drawn around it, against the face next to it.
void TestContrast::focusRing() {
    QFETCH(QWidget*, window);
    QFETCH(QString, name);
    QFETCH(QString, elsewhere);
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    auto* focused = control<QWidget>(window, name);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    const QImage withFocus = window->grab().toImage();
    if (elsewhere.isEmpty()) {
        focused->clearFocus();
    } else {
        control<QWidget>(window, elsewhere)->setFocus(Qt::TabFocusReason);
    }
    QTRY_VERIFY(!focused->hasFocus());
    const QImage without = window->grab().toImage();
    const double change = outlineChange(withFocus, without, inWindow(focused, focused->rect()));
    QVERIFY2(change >= SignGoal, qPrintable(QString::number(change)));
}

// With the focus in a filled list and no line selected, the current line's
// outline stands out from the same line without the focus.
void TestContrast::currentLine() {
    Form1->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
    auto* list = control<ListBox>(Form1, "ListBox1");
    QVERIFY(list->count() > 0);
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    QVERIFY(list->selectedItems().isEmpty());
    const QImage withFocus = Form1->grab().toImage();
    control<QWidget>(Form1, "AboutBtn")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!list->hasFocus());
    const QImage without = Form1->grab().toImage();
    // Only the line itself: the band inside it, not the list's own ring.
    const QRect line = list->visualItemRect(list->item(2));
    const QRect area(list->viewport()->mapTo(Form1, line.topLeft()), line.size());
    const double change = outlineChange(withFocus, without, area.adjusted(3, 3, -3, -3));
    QVERIFY2(change >= SignGoal, qPrintable(QString::number(change)));
}

// A selected line gets no ring of its own, its selection marks it: with the
// focus in the list it is drawn exactly as with the focus elsewhere.
void TestContrast::noRingOnTheSelectedLine() {
    Form1->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
    auto* list = control<ListBox>(Form1, "ListBox1");
    QVERIFY(list->count() > 0);
    control<QWidget>(Form1, "AboutBtn")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!list->hasFocus());
    list->setCurrentRow(2);
    QVERIFY(list->item(2)->isSelected());
    const QImage unfocused = Form1->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    const QImage focused = Form1->grab().toImage();
    list->clearSelection();
    const QRect line = list->visualItemRect(list->item(2));
    const qreal ratio = focused.devicePixelRatio();
    const QRect pixels(list->viewport()->mapTo(Form1, line.topLeft()) * ratio, line.size() * ratio);
    QCOMPARE(focused.copy(pixels), unfocused.copy(pixels));
}

void TestContrast::controlEdges_data() {
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QString>("name");
    for (const char* name : {"ListBox1", "Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QTest::newRow(name) << static_cast<QWidget*>(Form1) << QString(name);
    }
    for (const char* name : {"OKButton", "Panel1"}) {
        QTest::newRow(name) << static_cast<QWidget*>(AboutBox) << QString(name);
    }
}

// Under a high-contrast theme a low-vision user sees where each control
// and the About box's panel is: every side of its edge stands out 3:1 or
// more from the window, without the focus. Other themes keep their style's
// own edges.
void TestContrast::controlEdges() {
    QFETCH(QWidget*, window);
    QFETCH(QString, name);
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    if (QWidget* focused = window->focusWidget()) {
        focused->clearFocus();
    }
    QTRY_VERIFY(window->focusWidget() == nullptr);
    auto* widget = control<QWidget>(window, name);
    QVERIFY(widget != nullptr);
    const double seen = edgeContrast(window->grab().toImage(), inWindow(widget, widget->rect()));
    qInfo("%s: %.2f:1", qPrintable(name), seen);
    if (!high_contrast::inUse()) {
        QSKIP("only high-contrast themes promise control edges");
    }
    QVERIFY2(seen >= SignGoal, qPrintable(QString::number(seen)));
}

void TestContrast::lookFollowsTheTheme() {
    // Both windows keep the theme's button face...
    const QColor face = QApplication::palette().color(QPalette::Window);
    const QImage about = AboutBox->grab().toImage();
    const Measured margin = measure(Form1->grab().toImage(), QRect(0, 0, 10, 300));
    QCOMPARE(margin.background, face);
    const Measured name = measure(about, textArea(control<QWidget>(AboutBox, "ProductName")));
    QCOMPARE(name.background, face);
    if (!lightTheme()) {
        return;
    }
    // ...and on a light one the About box's text is as laid out: a green
    // name and black text.
    QCOMPARE(name.text, QColor(0, 128, 0));
    for (const char* label : {"Version", "Copyright", "Comments"}) {
        const Measured seen = measure(about, textArea(control<QWidget>(AboutBox, label)));
        QCOMPARE(seen.background, face);
        // Black, as far as the anti-aliasing of small text lets it show.
        QVERIFY2(seen.text.lightness() < 40 && seen.text.hslSaturation() < 26,
                 qPrintable(describe(seen)));
    }
}

QUORVEL_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
