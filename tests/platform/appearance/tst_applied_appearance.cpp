// The appearance as applied: the stacking of the channels, the palette for each scheme and
// contrast, the windows' colours after a change, the cursor, and the layout's growth.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QTest>

#include "platform/appearance/applied_appearance.h"
#include "platform/appearance/contrast.h"
#include "platform/appearance/desktop_appearance.h"
#include "platform/appearance/high_contrast.h"
#include "platform/appearance/readable_colours.h"
#include "platform/appearance/text_scale.h"
#include "quorvel_test_main.h"

using appearance::ColourScheme;
using desktop_appearance::Channel;
using desktop_appearance::DesktopAppearance;

// Lets the scheme travel in a QVariant, which the test table's columns and QFETCH need.
Q_DECLARE_METATYPE(ColourScheme)

namespace {

bool isDark(const QPalette& palette) {
    // Relative luminance runs from 0 for black to 1 for white, so a dark palette is one whose
    // window background is in the lowest fifth.
    return contrast::relativeLuminance(palette.color(QPalette::Window)) < 0.2;
}

// Sets the scheme alone; the other settings stay unnamed, so they are left to the channels below.
appearance::Settings scheme(ColourScheme value) {
    appearance::Settings settings;
    settings.scheme = value;
    return settings;
}

// A window laid out as the program's are: a yellow statement with black
// text and a green label, which must stay readable in every scheme.
class LaidOutWindow : public QWidget {
  public:
    LaidOutWindow() {
        statement = new QPlainTextEdit(QStringLiteral("X = 9 op 3 op 2 op 1"), this);
        QPalette yellow = statement->palette();
        yellow.setColor(QPalette::Base, Qt::yellow);
        yellow.setColor(QPalette::Text, Qt::black);
        statement->setPalette(yellow);
        label = new QLabel(QStringLiteral("Quorvel Puzzle"), this);
        QPalette green = label->palette();
        green.setColor(QPalette::WindowText, QColor(0, 128, 0));
        label->setPalette(green);
        button = new QPushButton(QStringLiteral("About"), this);
        // Runs after the children have been given their colours, so the yellow and green pairs are
        // there to be checked against the current scheme.
        readable_colours::keepTextReadable(this);
        // Passing this as the context ends the connection when the window is destroyed. The sender
        // is a shared instance that lives on, and without the context its next signal would call
        // into a dead window.
        connect(&DesktopAppearance::instance(), &DesktopAppearance::changed, this,
                [this] { readable_colours::keepTextReadable(this); });
    }

    // The least contrast of any text against what it is drawn on.
    double leastContrast() const {
        // 21 is the contrast ratio of black on white, the highest there is, so the first pair
        // measured can only lower it or leave it.
        double least = 21;
        const auto pair = [&least](const QWidget* widget, QPalette::ColorRole text,
                                   QPalette::ColorRole background) {
            // The disabled group is left out, so its text does not count towards the least
            // contrast.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QPalette& palette = widget->palette();
                least = qMin(least, contrast::contrastRatio(palette.color(group, text),
                                                            palette.color(group, background)));
            }
        };
        pair(this, QPalette::WindowText, QPalette::Window);
        pair(statement, QPalette::Text, QPalette::Base);
        pair(label, QPalette::WindowText, QPalette::Window);
        pair(button, QPalette::ButtonText, QPalette::Button);
        return least;
    }

    // The three controls are children of the window, which deletes them.
    QPlainTextEdit* statement;
    QLabel* label;
    QPushButton* button;
};

}  // namespace

// The slots work on state of the whole application: the shared DesktopAppearance, the
// application's palette and the cursor's flash time. initTestCase() records what the theme gave
// before anything is applied, and cleanup() empties the channels after each slot, so each one
// starts from the bare theme.
class TestAppliedAppearance : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void palettes_data();
    void palettes();
    void channelsStackInOrder();
    void windowsStayReadableThroughChanges();
    void cursorBlinking();
    void growth_data();
    void growth();

  private:
    QPalette theme_;
    int themeFlashTime_ = 0;
};

void TestAppliedAppearance::initTestCase() {
    // Both values must be read before the first apply(), which may replace them; later slots
    // compare against them to see that the theme has come back.
    theme_ = QApplication::palette();
    themeFlashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
    // The first application remembers the theme's palette and blink time.
    applied_appearance::apply(*qApp, appearance::Appearance{});
}

void TestAppliedAppearance::cleanup() {
    // Relies on the channels being numbered from 0 to ChannelCount - 1. Qt Test also calls
    // cleanup() after a failed slot, so a forced scheme cannot leak into the next one.
    for (int channel = 0; channel < desktop_appearance::ChannelCount; ++channel) {
        DesktopAppearance::instance().setChannel(static_cast<Channel>(channel), {});
    }
}

// The first three columns are the input: what is asked for, and whether the theme is dark already.
// The last two are what is expected of the resulting palette.
void TestAppliedAppearance::palettes_data() {
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<bool>("darkTheme");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("theirs");  // the theme's palette, untouched
    QTest::newRow("nothing asked, light theme")
        << ColourScheme::NoPreference << false << false << false << true;
    QTest::newRow("nothing asked, dark theme")
        << ColourScheme::NoPreference << false << true << true << true;
    QTest::newRow("dark asked of a light theme")
        << ColourScheme::Dark << false << false << true << false;
    QTest::newRow("dark asked of a dark theme")
        << ColourScheme::Dark << false << true << true << true;
    QTest::newRow("light asked of a dark theme")
        << ColourScheme::Light << false << true << false << false;
    QTest::newRow("high contrast, light") << ColourScheme::Light << true << false << false << false;
    QTest::newRow("high contrast, dark") << ColourScheme::Dark << true << false << true << false;
    QTest::newRow("high contrast in a dark theme")
        << ColourScheme::NoPreference << true << true << true << false;
}

void TestAppliedAppearance::palettes() {
    QFETCH(ColourScheme, scheme);
    QFETCH(bool, highContrast);
    QFETCH(bool, darkTheme);
    QFETCH(bool, dark);
    QFETCH(bool, theirs);
    const QPalette light = qApp->style()->standardPalette();
    const QPalette theme = darkTheme ? applied_appearance::darkPalette() : light;
    // Checks the starting point, because a light standard palette that counted as dark would make
    // the rows below meaningless.
    QVERIFY(isDark(theme) == darkTheme);
    appearance::Appearance wanted;
    wanted.scheme = scheme;
    wanted.highContrast = highContrast;
    const QPalette palette = applied_appearance::paletteFor(wanted, theme, light);
    QCOMPARE(isDark(palette), dark);
    // Equality is tested in both directions: a request the theme already meets must leave its
    // palette alone, and any other must not return it unchanged.
    QCOMPARE(palette == theme, theirs);
    // The palettes made here read well on their own; a theme's selection
    // may not, which keepTextReadable() mends window by window.
    if (theirs || palette == light) {
        return;
    }
    // These are the WCAG contrast ratios for normal text, 7 for level AAA and 4.5 for level AA.
    const double goal = highContrast ? 7 : 4.5;
    for (auto [text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                    {QPalette::Text, QPalette::Base},
                                    {QPalette::ButtonText, QPalette::Button},
                                    {QPalette::HighlightedText, QPalette::Highlight}}) {
        QVERIFY2(contrast::contrastRatio(palette.color(text), palette.color(background)) >= goal,
                 qPrintable(QStringLiteral("role %1").arg(text)));
    }
}

// The user's own choice over the portal, the portal over XSETTINGS, XSETTINGS
// over the files; one signal per change of the result, none without one.
void TestAppliedAppearance::channelsStackInOrder() {
    DesktopAppearance& desktop = DesktopAppearance::instance();
    QSignalSpy changes(&desktop, &DesktopAppearance::changed);
    // The channels are filled from the lowest to the highest with alternating schemes, so each
    // step overrules the one before and changes the result. That makes the four signals counted
    // below.
    desktop.setChannel(Channel::Files, scheme(ColourScheme::Dark));
    QCOMPARE(desktop.current().scheme, ColourScheme::Dark);
    desktop.setChannel(Channel::XSettings, scheme(ColourScheme::Light));
    QCOMPARE(desktop.current().scheme, ColourScheme::Light);
    desktop.setChannel(Channel::Portal, scheme(ColourScheme::Dark));
    QCOMPARE(desktop.current().scheme, ColourScheme::Dark);
    desktop.setChannel(Channel::Forced, scheme(ColourScheme::Light));
    QCOMPARE(desktop.current().scheme, ColourScheme::Light);
    QCOMPARE(changes.size(), 4);
    // Below the forced choice, a change changes nothing.
    desktop.setChannel(Channel::Portal, scheme(ColourScheme::Light));
    QCOMPARE(changes.size(), 4);
    // A channel that names nothing leaves each setting to those below it.
    appearance::Settings font;
    font.fontPointSize = 15;
    desktop.setChannel(Channel::Files, font);
    // The scheme still comes from the forced channel while the size comes from the files, the
    // lowest one: settings are resolved one by one, not channel by channel.
    QCOMPARE(desktop.current().scheme, ColourScheme::Light);
    QCOMPARE(desktop.current().fontPointSize, 15.0);
    QCOMPARE(changes.size(), 5);
    // The signal carries the new appearance as its first argument, and it has to match what
    // current() reports.
    QCOMPARE(changes.last().constFirst().value<appearance::Appearance>().fontPointSize, 15.0);
}

void TestAppliedAppearance::windowsStayReadableThroughChanges() {
    LaidOutWindow window;
    // Taken after the constructor has made the text readable under the plain theme; the end of the
    // test expects exactly these colours back.
    const QColor statementText = window.statement->palette().color(QPalette::Text);
    const QColor labelText = window.label->palette().color(QPalette::WindowText);
    QVERIFY(window.leastContrast() >= 4.5);
    DesktopAppearance& desktop = DesktopAppearance::instance();

    desktop.setChannel(Channel::Portal, scheme(ColourScheme::Dark));
    // Read straight after setChannel() with no event loop in between, so the change must reach the
    // windows before that call returns.
    QVERIFY(isDark(window.palette()));
    QVERIFY2(window.leastContrast() >= 4.5, qPrintable(QString::number(window.leastContrast())));
    // The yellow statement keeps dark text.
    QVERIFY(contrast::relativeLuminance(window.statement->palette().color(QPalette::Text)) < 0.2);

    appearance::Settings high = scheme(ColourScheme::Dark);
    high.highContrast = true;
    desktop.setChannel(Channel::Portal, high);
    // High contrast asks for pure black, not just a dark shade, and raises the least contrast
    // allowed from 4.5 to 7.
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY2(window.leastContrast() >= 7, qPrintable(QString::number(window.leastContrast())));

    // Back to the theme: the layout's own colours again, not those fixed for dark.
    desktop.setChannel(Channel::Portal, {});
    QCOMPARE(window.palette().color(QPalette::Window), theme_.color(QPalette::Window));
    QCOMPARE(window.statement->palette().color(QPalette::Text), statementText);
    QCOMPARE(window.label->palette().color(QPalette::WindowText), labelText);
    // Dropping the request also has to switch off the high contrast state, not only bring the
    // palette back.
    QVERIFY(!high_contrast::inUse());
}

void TestAppliedAppearance::cursorBlinking() {
    DesktopAppearance& desktop = DesktopAppearance::instance();
    appearance::Settings steady;
    steady.cursorBlinks = false;
    desktop.setChannel(Channel::XSettings, steady);
    // A flash time of 0 is Qt's way of saying that the cursor does not blink.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    appearance::Settings slow;
    slow.cursorBlinkTime = 2000;
    // Replaces the whole of the channel's settings: slow does not name cursorBlinks, so the
    // earlier false must not survive and hold the cursor steady.
    desktop.setChannel(Channel::XSettings, slow);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 2000);
    desktop.setChannel(Channel::XSettings, {});
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), themeFlashTime_);
}

// Growth is the font size over the usual 10 points, times the text scaling, held between 1 and 2
// in these rows. 15 points give 1.5, and 12 points with a scaling of 1.25 give 1.2 * 1.25 = 1.5.
// 40 points would give 4 and are cut to 2, while 8 points would give 0.8 and are raised to 1.
void TestAppliedAppearance::growth_data() {
    QTest::addColumn<double>("points");  // 0: no font named
    QTest::addColumn<double>("scaling");
    QTest::addColumn<double>("growth");
    QTest::newRow("not set") << 0.0 << 1.0 << 1.0;
    QTest::newRow("smaller than usual: never shrinks") << 8.0 << 1.0 << 1.0;
    QTest::newRow("usual") << 10.0 << 1.0 << 1.0;
    QTest::newRow("half again") << 15.0 << 1.0 << 1.5;
    QTest::newRow("twice") << 20.0 << 1.0 << 2.0;
    QTest::newRow("more than the screen allows") << 40.0 << 1.0 << 2.0;
    // With no font named, the scaling acts on a growth of 1, so 0 points must not be taken as a
    // size and multiplied.
    QTest::newRow("Large Text alone") << 0.0 << 1.5 << 1.5;
    QTest::newRow("a font and Large Text") << 12.0 << 1.25 << 1.5;
    QTest::newRow("small text scaling: never shrinks") << 0.0 << 0.5 << 1.0;
}

void TestAppliedAppearance::growth() {
    QFETCH(double, points);
    QFETCH(double, scaling);
    QFETCH(double, growth);
    appearance::Appearance wanted;
    wanted.fontPointSize = points;
    wanted.textScaling = scaling;
    // QCOMPARE compares doubles with a small relative tolerance, so a product such as 1.2 * 1.25
    // need not be exact to the last bit.
    QCOMPARE(text_scale::growth(wanted), growth);
}

QUORVEL_TEST_MAIN(TestAppliedAppearance)
#include "tst_applied_appearance.moc"
