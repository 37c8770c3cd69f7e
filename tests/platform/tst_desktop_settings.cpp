// The desktop preferences read from GTK's and KDE's settings files, and what applying them does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include "platform/desktop_settings.h"
#include "platform/readable_colours.h"
#include "quorvel_test_main.h"

using desktop_settings::Contrast;

// Builds a small desktop for each case from environment variables and settings files in a
// temporary folder, then checks what desktop_settings reads from it, how it scales and what it
// applies. init() clears the variables and points the XDG configuration folders into that folder,
// writeFiles() fills it, and cleanup() empties it and restores the variables, so one case's files
// do not reach the next. The last test also changes the application itself and undoes that at its
// end.
Q_DECLARE_METATYPE(desktop_settings::Contrast)

namespace {

// The variables the preferences depend on, cleared before each case and
// restored afterwards, so that the machine's own desktop stays out.
const char* const Variables[] = {"XDG_CONFIG_HOME",      "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                                 "QT_QPA_PLATFORMTHEME", "GTK_THEME",       "QT_SCALE_FACTOR"};

// "user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 16" writes that
// file, lines split at '|', under the user's folder ("user") or the
// system's ("system").
void writeFiles(const QString& root, const QStringList& files) {
    for (const QString& file : files) {
        const QString where = file.section(QLatin1Char(':'), 0, 0);
        // The path runs from the first ':' to the first '='. In the example above that is
        // gtk-3.0/settings.ini, placed under root/user.
        const QString path = root + QLatin1Char('/') + where + QLatin1Char('/') +
                             file.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Only the first '=' separates path and contents; later ones, as in gtk-font-name=Sans 16,
        // stay in the text.
        out.write(file.section(QLatin1Char('='), 1)
                      .replace(QLatin1Char('|'), QLatin1Char('\n'))
                      .toUtf8());
    }
}

}  // namespace

class TestDesktopSettings : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void preferences_data();
    void preferences();
    void fontScale_data();
    void fontScale();
    void scaleMultipliesTheScaleFactor();
    void applyingHighContrastAndASteadyCursor();

  private:
    // One folder serves all cases: its path stays the same while cleanup() empties it.
    QTemporaryDir root_;
    // Holds only the variables that were set before the case; one missing here is left unset
    // afterwards.
    QHash<QByteArray, QByteArray> saved_;
};

// Qt Test calls this before each test function and each data row, and cleanup() after it.
void TestDesktopSettings::init() {
    QVERIFY(root_.isValid());
    for (const char* name : Variables) {
        if (qEnvironmentVariableIsSet(name)) {
            saved_.insert(name, qgetenv(name));
        }
        qunsetenv(name);
    }
    // Leaving these two unset would not do: readers following the XDG rules then fall back to
    // ~/.config and /etc/xdg, the machine's own settings.
    qputenv("XDG_CONFIG_HOME", (root_.path() + QStringLiteral("/user")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root_.path() + QStringLiteral("/system")).toLocal8Bit());
}

void TestDesktopSettings::cleanup() {
    for (const char* name : Variables) {
        // All are unset first, so that a variable which only the case had set does not stay
        // behind.
        qunsetenv(name);
    }
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        qputenv(it.key().constData(), it.value());
    }
    // Without this, a value saved for one case could be restored again after a later one.
    saved_.clear();
    QDir(root_.path()).removeRecursively();
    // The folder went with its contents, and init() does not make it again.
    QDir().mkpath(root_.path());
}

void TestDesktopSettings::preferences_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<double>("points");
    QTest::addColumn<Contrast>("contrast");
    QTest::addColumn<bool>("blinks");

    const QString gtkFont = QStringLiteral("user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=%1");
    const QStringList gtk{QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")};
    const QStringList kde{QStringLiteral("XDG_CURRENT_DESKTOP=KDE")};
    // 0.0 points means that no font size was found; usual contrast and a blinking cursor are the
    // other defaults.
    QTest::newRow("nothing set") << gtk << QStringList() << 0.0 << Contrast::Usual << true;
    QTest::newRow("GTK font with a size")
        << gtk << QStringList{gtkFont.arg("Cantarell 16")} << 16.0 << Contrast::Usual << true;
    QTest::newRow("GTK font with styles and a size")
        << gtk << QStringList{gtkFont.arg("DejaVu Sans Bold Italic 13.5")} << 13.5
        << Contrast::Usual << true;
    // Pixels become points at 96 to the inch: 24 * 72 / 96 = 18.
    QTest::newRow("GTK font in pixels")
        << gtk << QStringList{gtkFont.arg("Sans 24px")} << 18.0 << Contrast::Usual << true;
    QTest::newRow("GTK font without a size")
        << gtk << QStringList{gtkFont.arg("Cantarell")} << 0.0 << Contrast::Usual << true;
    // XDG_CURRENT_DESKTOP is a list separated by colons, and GNOME counts in second place too.
    QTest::newRow("GTK font on a GNOME desktop, no theme named")
        << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")}
        << QStringList{gtkFont.arg("Sans 14")} << 14.0 << Contrast::Usual << true;
    // The files are merged key by key: the size 12 comes from the user's file, while the blinking,
    // which that file does not mention, comes from the system's.
    QTest::newRow("the user's file before the system's")
        << gtk
        << QStringList{gtkFont.arg("Sans 12"),
                       "system:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 20|"
                       "gtk-cursor-blink=false"}
        << 12.0 << Contrast::Usual << false;
    QTest::newRow("a key in another group is not the setting")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Other]|gtk-font-name=Sans 20"} << 0.0
        << Contrast::Usual << true;
    // A platform theme that is named decides over the desktop, so GNOME does not bring the GTK
    // file back in.
    QTest::newRow("GTK settings ignored under another platform theme")
        << QStringList{QStringLiteral("QT_QPA_PLATFORMTHEME=qt6ct"),
                       QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
        << QStringList{gtkFont.arg("Sans 20")} << 0.0 << Contrast::Usual << true;
    // The spaces around '=' reach the file as written, so this row also covers trimming them.
    QTest::newRow("GTK cursor blink off")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-cursor-blink = false"}
        << 0.0 << Contrast::Usual << false;
    QTest::newRow("GTK_THEME HighContrast")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrast")} << QStringList() << 0.0
        << Contrast::High << true;
    QTest::newRow("GTK_THEME HighContrastInverse")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrastInverse")} << QStringList()
        << 0.0 << Contrast::HighInverse << true;
    // The ":dark" variant of HighContrast counts as the inverse one, but in the next row the same
    // suffix on another theme changes nothing.
    QTest::newRow("GTK_THEME HighContrast:dark")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrast:dark")} << QStringList() << 0.0
        << Contrast::HighInverse << true;
    QTest::newRow("GTK_THEME Adwaita:dark is no high contrast")
        << gtk + QStringList{QStringLiteral("GTK_THEME=Adwaita:dark")} << QStringList() << 0.0
        << Contrast::Usual << true;
    QTest::newRow("theme named in settings.ini")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=HighContrast"}
        << 0.0 << Contrast::High << true;
    // GTK_THEME decides even when it names an ordinary theme; the high contrast in the file is
    // then not used.
    QTest::newRow("GTK_THEME wins over settings.ini")
        << gtk + QStringList{QStringLiteral("GTK_THEME=Adwaita")}
        << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=HighContrast"} << 0.0
        << Contrast::Usual << true;
    QTest::newRow("KDE font")
        << kde << QStringList{"user:kdeglobals=[General]|font=Noto Sans,14,-1,5,50,0,0,0,0,0"}
        << 14.0 << Contrast::Usual << true;
    // In KDE's font value the second field is the size in points and the third the size in pixels.
    // With -1 points the pixels count: 20 * 72 / 96 = 15.
    QTest::newRow("KDE font in pixels")
        << kde << QStringList{"user:kdeglobals=[General]|font=Noto Sans,-1,20,5,50,0,0,0,0,0"}
        << 15.0 << Contrast::Usual << true;
    QTest::newRow("KDE system-wide font")
        << kde << QStringList{"system:kdeglobals=[General]|font=Noto Sans,12,-1,5,50,0,0,0,0,0"}
        << 12.0 << Contrast::Usual << true;
    QTest::newRow("KDE cursor blink off")
        << kde << QStringList{"user:kdeglobals=[KDE]|CursorBlinkRate=0"} << 0.0 << Contrast::Usual
        << false;
    QTest::newRow("KDE settings ignored on GNOME")
        << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
        << QStringList{"user:kdeglobals=[General]|font=Noto Sans,20,-1,5,50,0,0,0,0,0"} << 0.0
        << Contrast::Usual << true;
    // The file is there and holds a size, but nothing in the environment selects GTK or KDE, so
    // the defaults remain.
    QTest::newRow("no desktop, no theme: nothing read")
        << QStringList() << QStringList{gtkFont.arg("Sans 20")} << 0.0 << Contrast::Usual << true;
}

void TestDesktopSettings::preferences() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, files);
    QFETCH(double, points);
    QFETCH(Contrast, contrast);
    QFETCH(bool, blinks);
    for (const QString& setting : environment) {
        // Split at the first '=' only, so a value may hold further ones.
        qputenv(setting.section(QLatin1Char('='), 0, 0).toLocal8Bit().constData(),
                setting.section(QLatin1Char('='), 1).toLocal8Bit());
    }
    writeFiles(root_.path(), files);
    const desktop_settings::Preferences read = desktop_settings::read();
    QCOMPARE(read.fontPointSize, points);
    QCOMPARE(read.contrast, contrast);
    QCOMPARE(read.cursorBlinks, blinks);
}

// The scale is the size divided by the usual 10 points, held between 1 and 2: 15 gives 1.5, while
// 8 would give 0.8 and becomes 1, and 40 would give 4 and becomes 2. The 0 of a size not set gives
// 1.
void TestDesktopSettings::fontScale_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("scale");
    QTest::newRow("not set") << 0.0 << 1.0;
    QTest::newRow("smaller than usual: never shrinks") << 8.0 << 1.0;
    QTest::newRow("usual") << 10.0 << 1.0;
    QTest::newRow("half again") << 15.0 << 1.5;
    QTest::newRow("twice") << 20.0 << 2.0;
    QTest::newRow("more than the screen allows") << 40.0 << 2.0;
}

void TestDesktopSettings::fontScale() {
    QFETCH(double, points);
    QFETCH(double, scale);
    QCOMPARE(desktop_settings::fontScale(points), scale);
}

void TestDesktopSettings::scaleMultipliesTheScaleFactor() {
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    writeFiles(root_.path(), {"user:kdeglobals=[General]|font=Noto Sans,15,-1,5,50,0,0,0,0,0"});
    // 15 points over the usual 10 make 1.5, and with QT_SCALE_FACTOR unset that alone is the new
    // factor.
    QCOMPARE(desktop_settings::scaleWithTheUsersFont(), 1.5);
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    // On top of a factor the user chose.
    qputenv("QT_SCALE_FACTOR", "2");
    // The return value is the font's own scale, 1.5; the product with the user's factor, 2 * 1.5 =
    // 3, goes only to the variable.
    QCOMPARE(desktop_settings::scaleWithTheUsersFont(), 1.5);
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("3"));
    // The usual size leaves it alone.
    writeFiles(root_.path(), {"user:kdeglobals=[General]|font=Noto Sans,10,-1,5,50,0,0,0,0,0"});
    // The file now says 10 points, so the scale is 1 and the 3 from the step before stays.
    QCOMPARE(desktop_settings::scaleWithTheUsersFont(), 1.0);
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("3"));
}

void TestDesktopSettings::applyingHighContrastAndASteadyCursor() {
    // Palette and flash time belong to the whole application, so they are kept here to be put back
    // at the end.
    const QPalette before = QApplication::palette();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    qputenv("GTK_THEME", "HighContrastInverse");
    writeFiles(root_.path(), {"user:gtk-3.0/settings.ini=[Settings]|gtk-cursor-blink=false"});
    // No preferences are passed in: applyTo() finds them through the variables and the file, which
    // must be in place before the call.
    desktop_settings::applyTo(*qApp);
    const QPalette palette = QApplication::palette();
    QVERIFY(readable_colours::highContrast());
    // Black shows that the inverse scheme was taken and not just some high contrast.
    QCOMPARE(palette.color(QPalette::Window), QColor(Qt::black));
    // Each text colour is measured against the background it is drawn on, since a palette can be
    // readable in one pair and not in another.
    for (auto [text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                    {QPalette::Text, QPalette::Base},
                                    {QPalette::ButtonText, QPalette::Button},
                                    {QPalette::HighlightedText, QPalette::Highlight}}) {
        QVERIFY(readable_colours::contrastRatio(palette.color(text), palette.color(background)) >=
                readable_colours::HighContrastText);
    }
    // The selection stands out from the unselected lines.
    QVERIFY(readable_colours::contrastRatio(palette.color(QPalette::Highlight),
                                            palette.color(QPalette::Base)) >=
            readable_colours::SignContrast);
    // Qt takes a flash time of 0 as a cursor that does not blink.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    // cleanup() restores only variables and files, so the palette, the high contrast flag and the
    // flash time are reset here.
    QApplication::setPalette(before);
    readable_colours::setHighContrast(false);
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

QUORVEL_TEST_MAIN(TestDesktopSettings)
#include "tst_desktop_settings.moc"
