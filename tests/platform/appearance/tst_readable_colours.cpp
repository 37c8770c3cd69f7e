// WCAG contrast figures and the colours a window's text is given on light and dark faces.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "platform/appearance/contrast.h"
#include "platform/appearance/high_contrast.h"
#include "platform/appearance/readable_colours.h"
#include "quorvel_test_main.h"

using contrast::contrastRatio;

namespace {

// A face and text colours as a dark desktop theme sets them.
QPalette darkTheme() {
    // Built from one colour, the palette uses it for the window face too, which is the 0x32 grey
    // that darkFace() checks. Each setColor() below names no group and so covers active, inactive
    // and disabled alike.
    QPalette palette(QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    // Under the 0xf0 text this blue reaches only about 3.2:1, so the selection has to be adjusted
    // to meet the 4.5:1 that darkFace() asks for.
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, QColor(0xf0, 0xf0, 0xf0));
    return palette;
}

// Besides serving the light cases, this is the palette cleanup() puts back. The highlight is the
// same blue as in the dark theme, about 3.7:1 under white.
QPalette lightTheme() {
    QPalette palette(QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// Changes one role on a copy of the widget's palette and sets the copy back. The role then counts
// as the widget's own and is no longer taken from its parent or the application.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A box laid out like the About box: black text, a large green name and a
// button with black text, on whatever face the theme has.
struct LaidOutBox {
    // Must stay the first member: the pointers below are created as its children, and its
    // destructor deletes them.
    QWidget window;
    QLabel* name = new QLabel(QStringLiteral("Quorvel Puzzle"), &window);
    QLabel* version = new QLabel(QStringLiteral("Version 1.1"), &window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);

    // The version label and the button are given no colour themselves: they inherit the window's
    // black. The name has its own green, which wins over the inherited colour.
    LaidOutBox() {
        setColour(&window, QPalette::WindowText, Qt::black);
        setColour(&window, QPalette::ButtonText, Qt::black);
        setColour(name, QPalette::WindowText, QColor(0, 128, 0));
        QFont large = name->font();
        // WCAG counts bold text from 14 points up as large and asks 3:1 of it instead of 4.5:1.
        // The green comes to about 4.47:1 on the 0xef face, so a smaller or lighter font would put
        // it under the ordinary goal.
        large.setPointSize(14);
        large.setBold(true);
        name->setFont(large);
    }
};

}  // namespace

// Checks the contrast arithmetic first, then the two functions that move a colour until it reaches
// a goal, then keepTextReadable() on a whole window. The window cases set the application palette,
// build a LaidOutBox, run the function and read the widgets' palettes back, so the theme has to be
// in place before the box is made.
class TestReadableColours : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this after each data row, also when a check failed or the case returned early.
    // The palette and the high-contrast switch outlive a case, so without the reset one row would
    // change the next.
    void cleanup() {
        QApplication::setPalette(lightTheme());
        high_contrast::setInUse(false);
    }
    void contrastRatios_data();
    void contrastRatios();
    void withContrast_data();
    void withContrast();
    void withContrastToAll_data();
    void withContrastToAll();
    void laidOutColoursStayOnALightFace();
    void darkFace_data();
    void darkFace();
    void highContrastGoals_data();
    void highContrastGoals();
};

void TestReadableColours::contrastRatios_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Figures as WCAG's own examples and common checkers give them.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
    QTest::newRow("#777777 on white, just short of 4.5")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("green on white") << QColor(0, 128, 0) << QColor(Qt::white) << 5.14;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0, 128, 0) << 5.14;
    // The dark face has a luminance of about 0.032, so the ratio is (0.032 + 0.05) / (0 + 0.05),
    // or 1.64.
    QTest::newRow("black on the dark face")
        << QColor(Qt::black) << QColor(0x32, 0x32, 0x32) << 1.64;
}

void TestReadableColours::contrastRatios() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected figures have two decimals, so the tolerance is 0.01: #777777 on white is really
    // about 4.478. That is still tight enough to tell it from 4.5.
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void TestReadableColours::withContrast_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("goal");
    // True where the colour must come back exactly as given; false also makes the case check that
    // the change was the smallest possible.
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("already readable")
        << QColor(Qt::black) << QColor(0xef, 0xef, 0xef) << 4.5 << true;
    QTest::newRow("green on a dark face")
        << QColor(0, 128, 0) << QColor(0x32, 0x32, 0x32) << 4.5 << false;
    QTest::newRow("black on a dark face")
        << QColor(Qt::black) << QColor(0x32, 0x32, 0x32) << 4.5 << false;
    QTest::newRow("blue under white text")
        << QColor(0x30, 0x8c, 0xc6) << QColor(Qt::white) << 4.5 << false;
    // The pair starts at about 1.1:1, and 3:1 can be reached by lightening or by darkening. The
    // case accepts either direction.
    QTest::newRow("mid grey, both ways possible")
        << QColor(0x80, 0x80, 0x80) << QColor(0x77, 0x77, 0x77) << 3.0 << false;
}

void TestReadableColours::withContrast() {
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(double, goal);
    QFETCH(bool, unchanged);
    const QColor result = contrast::withContrast(colour, background, goal);
    QVERIFY2(contrastRatio(result, background) >= goal, qPrintable(result.name()));
    if (unchanged) {
        QCOMPARE(result, colour);
        return;
    }
    QVERIFY(result != colour);
    // The same hue, and no more change than needed: one step less would not do.
    if (colour.hslSaturation() > 0) {
        QVERIFY2(qAbs(result.hslHue() - colour.hslHue()) <= 2, qPrintable(result.name()));
    }
    // Steps back towards the original: a result that was lightened is tried one HSL lightness
    // level darker, one that was darkened a level lighter. If that colour also met the goal, the
    // result would have moved too far.
    const int step = result.lightness() > colour.lightness() ? -1 : 1;
    const QColor lessChanged =
        QColor::fromHsl(result.hslHue(), result.hslSaturation(), result.lightness() + step);
    QVERIFY2(contrastRatio(lessChanged, background) < goal, qPrintable(result.name()));
}

void TestReadableColours::withContrastToAll_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<double>("goal");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("already apart from both")
        << QColor(Qt::black) << QList<QColor>{Qt::white, QColor(0xef, 0xef, 0xef)} << 3.0 << true;
    // A ring between a dark window and a yellow face: only a narrow band of
    // mid tones is 3:1 from both.
    QTest::newRow("between dark and yellow")
        << QColor(0x30, 0x8c, 0xc6) << QList<QColor>{QColor(0x32, 0x32, 0x32), QColor(Qt::yellow)}
        << 3.25 << true;
    // Nothing is 3.25:1 lighter than 0xef, so the blue has to darken. The grey border decides how
    // far, being the darker of the two; the blue starts at only about 1.6:1 from it.
    QTest::newRow("darker than a light face and its grey border")
        << QColor(0x30, 0x8c, 0xc6)
        << QList<QColor>{QColor(0xef, 0xef, 0xef), QColor(0xab, 0xab, 0xab)} << 3.25 << true;
    // A colour's ratio to black times its ratio to white is 21, so the best it can have from both
    // is the square root of 21, about 4.58.
    QTest::newRow("black and white: nothing is 5:1 from both")
        << QColor(0x30, 0x8c, 0xc6) << QList<QColor>{Qt::black, Qt::white} << 5.0 << false;
}

void TestReadableColours::withContrastToAll() {
    QFETCH(QColor, colour);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(double, goal);
    QFETCH(bool, reachable);
    const QColor result = contrast::withContrastToAll(colour, backgrounds, goal);
    // The ratio to the nearest background, which is the one that counts. It starts from 21, the
    // highest ratio there is.
    const auto least = [&backgrounds](const QColor& tried) {
        double smallest = 21;
        for (const QColor& background : backgrounds) {
            smallest = qMin(smallest, contrastRatio(tried, background));
        }
        return smallest;
    };
    // With the goal out of reach, the result must be one of the two extremes; which one is left
    // open.
    if (!reachable) {
        QVERIFY(result == QColor(Qt::black) || result == QColor(Qt::white));
        return;
    }
    QVERIFY2(least(result) >= goal, qPrintable(result.name()));
    // Decided from the input, not from a column. The blue between dark and yellow is such a case:
    // it is already about 3.5:1 and 3.4:1 from them.
    if (least(colour) >= goal) {
        QCOMPARE(result, colour);
        return;
    }
    // The same hue, changed no more than needed.
    QVERIFY2(qAbs(result.hslHue() - colour.hslHue()) <= 2, qPrintable(result.name()));
    const int step = result.lightness() > colour.lightness() ? -1 : 1;
    const QColor lessChanged =
        QColor::fromHsl(result.hslHue(), result.hslSaturation(), result.lightness() + step);
    QVERIFY2(least(lessChanged) < goal, qPrintable(result.name()));
}

void TestReadableColours::laidOutColoursStayOnALightFace() {
    QApplication::setPalette(lightTheme());
    LaidOutBox box;
    readable_colours::keepTextReadable(&box.window);
    // Green on the light face is 3.4:1, enough for the large name.
    QCOMPARE(box.name->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(box.version->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(box.ok->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(box.window.palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    // The theme's selection colour is too faint under white text.
    const QPalette selection = box.window.palette();
    QVERIFY(contrastRatio(selection.color(QPalette::Highlight),
                          selection.color(QPalette::HighlightedText)) >= 4.5);
    // The selected text stays white, so the contrast must come from a changed highlight.
    QCOMPARE(selection.color(QPalette::HighlightedText), QColor(Qt::white));
}

// A palette keeps separate colours for a window with and without focus, so a fix made to the
// active group alone would fail the second row.
void TestReadableColours::darkFace_data() {
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::newRow("active") << QPalette::Active;
    QTest::newRow("inactive") << QPalette::Inactive;
}

void TestReadableColours::darkFace() {
    QFETCH(QPalette::ColorGroup, group);
    QApplication::setPalette(darkTheme());
    LaidOutBox box;
    readable_colours::keepTextReadable(&box.window);
    const QColor face = box.window.palette().color(group, QPalette::Window);
    QCOMPARE(face, QColor(0x32, 0x32, 0x32));
    // Black text takes the theme's own text colour.
    QCOMPARE(box.version->palette().color(group, QPalette::WindowText), QColor(0xf0, 0xf0, 0xf0));
    QCOMPARE(box.ok->palette().color(group, QPalette::ButtonText), QColor(0xf0, 0xf0, 0xf0));
    // The green name stays green, lighter.
    const QColor name = box.name->palette().color(group, QPalette::WindowText);
    // Exact, with no tolerance: a lighter version of this green has equal red and blue, which
    // gives a hue of 120 whatever the rounding.
    QCOMPARE(name.hslHue(), 120);
    QVERIFY2(contrastRatio(name, face) >= 4.5, qPrintable(name.name()));
    const QPalette selection = box.version->palette();
    QVERIFY(contrastRatio(selection.color(group, QPalette::Highlight),
                          selection.color(group, QPalette::HighlightedText)) >= 4.5);
}

// Colours that pass the ordinary goals but not the enhanced ones: kept
// normally, raised under a high-contrast theme to 7:1 (text) or 4.5:1
// (the large name).
void TestReadableColours::highContrastGoals_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("highContrast");
    // The contrast the text must reach afterwards; 0.0 means instead that the colour must not
    // change at all.
    QTest::addColumn<double>("least");
    const QColor grey(0x59, 0x59, 0x59);   // 6.1:1 on the light face
    const QColor blue(0x1f, 0x5f, 0x8f);   // 5.9:1
    const QColor green(0x3a, 0x8a, 0x3a);  // 3.7:1, large
    QTest::newRow("grey text, ordinary goal: kept") << grey << false << false << 0.0;
    QTest::newRow("grey text, high contrast: 7:1") << grey << false << true << 7.0;
    QTest::newRow("blue text, high contrast: 7:1") << blue << false << true << 7.0;
    QTest::newRow("green name, ordinary goal: kept") << green << true << false << 0.0;
    QTest::newRow("green name, high contrast: 4.5:1") << green << true << true << 4.5;
}

void TestReadableColours::highContrastGoals() {
    QFETCH(QColor, text);
    QFETCH(bool, large);
    QFETCH(bool, highContrast);
    QFETCH(double, least);
    QApplication::setPalette(lightTheme());
    high_contrast::setInUse(highContrast);
    LaidOutBox box;
    QLabel* label = large ? box.name : box.version;
    // Set after the constructor's own colours and before keepTextReadable(), so that this is the
    // colour it judges.
    setColour(label, QPalette::WindowText, text);
    const QColor face = box.window.palette().color(QPalette::Window);
    // The case is one the ordinary goal lets through and the enhanced one does not.
    const double before = contrastRatio(text, face);
    // Guards the data: a row whose colour lay outside this range would not tell the two sets of
    // goals apart.
    QVERIFY2(before >= (large ? 3.0 : 4.5) && before < (large ? 4.5 : 7.0),
             qPrintable(QString::number(before)));
    readable_colours::keepTextReadable(&box.window);
    const QColor after = label->palette().color(QPalette::WindowText);
    if (least == 0) {
        QCOMPARE(after, text);
        return;
    }
    // The hue check after this one holds for the grey too: Qt gives colours without a hue the
    // value -1, for grey and black alike.
    QVERIFY2(contrastRatio(after, face) >= least,
             qPrintable(after.name() + QStringLiteral(" %1").arg(contrastRatio(after, face))));
    // A grey takes the theme's text colour; a colour keeps its hue.
    QVERIFY2(qAbs(after.hslHue() - text.hslHue()) <= 2, qPrintable(after.name()));
}

QUORVEL_TEST_MAIN(TestReadableColours)
#include "tst_readable_colours.moc"
