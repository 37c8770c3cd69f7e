// Every text of both windows, as drawn, against what it is drawn on: WCAG 2.1 contrast.
// Run once per desktop theme; QUORVEL_EXPECTED_FACE (light or dark) says which
// kind the run's theme must be, so a theme that failed to load cannot pass.
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/readable_colours.h"
#include "program_windows.h"
#include "quorvel_test_main.h"
#include "ui/list_box.h"

using readable_colours::contrastRatio;

namespace {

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
}

void TestContrast::everyText_data() {
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("goal");
    const double text = readable_colours::TextContrast;
    for (const char* name : {"Memo1", "OneNineBtn", "AllBtn", "AboutBtn"}) {
        QTest::newRow(name) << static_cast<QWidget*>(Form1) << QString(name) << text;
    }
    QTest::newRow("ProductName") << static_cast<QWidget*>(AboutBox) << "ProductName"
                                 << readable_colours::LargeTextContrast;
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
    QTest::newRow("main window active") << true;
    QTest::newRow("main window inactive") << false;
}

void TestContrast::selectedLine() {
    QFETCH(bool, mainWindowActive);
    QWidget* active = mainWindowActive ? static_cast<QWidget*>(Form1) : AboutBox;
    active->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), active);
    auto* list = control<ListBox>(Form1, "ListBox1");
    list->setCurrentRow(1);
    const QImage image = Form1->grab().toImage();
    for (int row : {0, 1}) {
        const QRect item = list->visualItemRect(list->item(row)).adjusted(1, 1, -1, -1);
        const QRect area(list->viewport()->mapTo(Form1, item.topLeft()), item.size());
        const Measured seen = measure(image, area);
        QVERIFY2(seen.ratio >= readable_colours::TextContrast,
                 qPrintable(QStringLiteral("line %1, %2").arg(row).arg(describe(seen))));
    }
    list->clearSelection();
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
