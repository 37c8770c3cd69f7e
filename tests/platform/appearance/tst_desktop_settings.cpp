// The desktop preferences read from GTK's and KDE's settings files, and what applying them does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/appearance/contrast.h"
#include "platform/appearance/desktop_settings.h"
#include "platform/appearance/high_contrast.h"
#include "quorvel_test_main.h"

using desktop_settings::Contrast;

Q_DECLARE_METATYPE(desktop_settings::Contrast)

namespace {

// The variables the preferences depend on, cleared before each case and
// restored afterwards, so that the machine's own desktop stays out.
const char* const Variables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                                 "QT_QPA_PLATFORMTHEME", "GTK_THEME"};

// "user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 16" writes that
// file, lines split at '|', under the user's folder ("user") or the
// system's ("system").
void writeFiles(const QString& root, const QStringList& files) {
    // In the example above, "user" is what stands before the first ':', gtk-3.0/settings.ini is
    // the path up to the first '=', and all that follows is content, so its own '=' signs survive.
    for (const QString& file : files) {
        const QString where = file.section(QLatin1Char(':'), 0, 0);
        const QString path = root + QLatin1Char('/') + where + QLatin1Char('/') +
                             file.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        // QVERIFY returns from this function alone, which therefore has to stay void; the caller
        // goes on with the case, already marked as failed.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.section(QLatin1Char('='), 1)
                      .replace(QLatin1Char('|'), QLatin1Char('\n'))
                      .toUtf8());
    }
}

}  // namespace

// One temporary folder serves all cases. init() points the user's and the system's settings
// folders into it, a case writes its files there and has desktop_settings::read() look at them,
// and cleanup() empties it again. Qt Test runs init() and cleanup() round every row, not just
// round every test function, so a row doesn't see the files or variables of the one before.
class TestDesktopSettings : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void preferences_data();
    void preferences();
    void fontScale_data();
    void fontScale();
    void onlyASmallRegularFileIsRead_data();
    void onlyASmallRegularFileIsRead();
    void applyingHighContrastAndASteadyCursor();

  private:
    QTemporaryDir root_;
    // What the machine had set, by name. A variable missing here was unset, and cleanup() leaves
    // it so.
    QHash<QByteArray, QByteArray> saved_;
};

void TestDesktopSettings::init() {
    QVERIFY(root_.isValid());
    for (const char* name : Variables) {
        if (qEnvironmentVariableIsSet(name)) {
            saved_.insert(name, qgetenv(name));
        }
        qunsetenv(name);
    }
    // Has to come after the loop, which clears these two as well. They now name the folders that
    // writeFiles() fills.
    qputenv("XDG_CONFIG_HOME", (root_.path() + QStringLiteral("/user")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root_.path() + QStringLiteral("/system")).toLocal8Bit());
}

// Clears first, so that a variable set by a case but not by the machine goes too, then puts back
// the saved ones. Qt Test calls this also when a case failed.
void TestDesktopSettings::cleanup() {
    for (const char* name : Variables) {
        qunsetenv(name);
    }
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        qputenv(it.key().constData(), it.value());
    }
    saved_.clear();
    // Removes the folder itself along with its content, so it has to be made again for the next
    // row.
    QDir(root_.path()).removeRecursively();
    QDir().mkpath(root_.path());
}

// Points of 0 mean that no size was found. The first row gives what stands when nothing is set: no
// size, usual contrast and a blinking cursor.
void TestDesktopSettings::preferences_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<double>("points");
    QTest::addColumn<Contrast>("contrast");
    QTest::addColumn<bool>("blinks");

    const QString gtkFont = QStringLiteral("user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=%1");
    // GTK's files are read here because a platform theme is named, KDE's because of the desktop; a
    // row that sets neither gets nothing from either.
    const QStringList gtk{QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")};
    const QStringList kde{QStringLiteral("XDG_CURRENT_DESKTOP=KDE")};
    QTest::newRow("nothing set") << gtk << QStringList() << 0.0 << Contrast::Usual << true;
    QTest::newRow("GTK font with a size")
        << gtk << QStringList{gtkFont.arg("Cantarell 16")} << 16.0 << Contrast::Usual << true;
    QTest::newRow("GTK font with styles and a size")
        << gtk << QStringList{gtkFont.arg("DejaVu Sans Bold Italic 13.5")} << 13.5
        << Contrast::Usual << true;
    QTest::newRow("GTK font in pixels")
        << gtk << QStringList{gtkFont.arg("Sans 24px")} << 18.0 << Contrast::Usual << true;
    QTest::newRow("GTK font without a size")
        << gtk << QStringList{gtkFont.arg("Cantarell")} << 0.0 << Contrast::Usual << true;
    // XDG_CURRENT_DESKTOP is a list split at colons; GNOME counts although it comes second.
    QTest::newRow("GTK font on a GNOME desktop, no theme named")
        << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")}
        << QStringList{gtkFont.arg("Sans 14")} << 14.0 << Contrast::Usual << true;
    // Looked up key by key, not file by file: the font is in both files and the user's 12 wins,
    // while the cursor's blinking is in the system's alone and still counts.
    QTest::newRow("the user's file before the system's")
        << gtk
        << QStringList{gtkFont.arg("Sans 12"),
                       "system:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 20|"
                       "gtk-cursor-blink=false"}
        << 12.0 << Contrast::Usual << false;
    QTest::newRow("a key in another group is not the setting")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Other]|gtk-font-name=Sans 20"} << 0.0
        << Contrast::Usual << true;
    QTest::newRow("GTK settings ignored under another platform theme")
        << QStringList{QStringLiteral("QT_QPA_PLATFORMTHEME=qt6ct"),
                       QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
        << QStringList{gtkFont.arg("Sans 20")} << 0.0 << Contrast::Usual << true;
    // The spaces round '=' are part of the case: "gtk-cursor-blink = false" reaches the file
    // unchanged, since a row is split at its first '=', the one after settings.ini.
    QTest::newRow("GTK cursor blink off")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-cursor-blink = false"}
        << 0.0 << Contrast::Usual << false;
    QTest::newRow("GTK_THEME HighContrast")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrast")} << QStringList() << 0.0
        << Contrast::High << true;
    QTest::newRow("GTK_THEME HighContrastInverse")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrastInverse")} << QStringList()
        << 0.0 << Contrast::HighInverse << true;
    QTest::newRow("GTK_THEME HighContrast:dark")
        << gtk + QStringList{QStringLiteral("GTK_THEME=HighContrast:dark")} << QStringList() << 0.0
        << Contrast::HighInverse << true;
    QTest::newRow("GTK_THEME Adwaita:dark is no high contrast")
        << gtk + QStringList{QStringLiteral("GTK_THEME=Adwaita:dark")} << QStringList() << 0.0
        << Contrast::Usual << true;
    QTest::newRow("theme named in settings.ini")
        << gtk << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=HighContrast"}
        << 0.0 << Contrast::High << true;
    QTest::newRow("GTK_THEME wins over settings.ini")
        << gtk + QStringList{QStringLiteral("GTK_THEME=Adwaita")}
        << QStringList{"user:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=HighContrast"} << 0.0
        << Contrast::Usual << true;
    QTest::newRow("KDE font")
        << kde << QStringList{"user:kdeglobals=[General]|font=Noto Sans,14,-1,5,50,0,0,0,0,0"}
        << 14.0 << Contrast::Usual << true;
    // With -1 as the point size, the third field holds the size in pixels: 20 * 72 / 96 = 15
    // points.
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
        // Names set here must be in Variables, since cleanup() clears no others.
        qputenv(setting.section(QLatin1Char('='), 0, 0).toLocal8Bit().constData(),
                setting.section(QLatin1Char('='), 1).toLocal8Bit());
    }
    writeFiles(root_.path(), files);
    const desktop_settings::Preferences read = desktop_settings::read();
    QCOMPARE(read.fontPointSize, points);
    QCOMPARE(read.contrast, contrast);
    QCOMPARE(read.cursorBlinks, blinks);
}

// The scale is the size over the usual 10 points, held between 1 and 2: 15 gives 1.5, 8 would give
// 0.8 and is raised to 1, 40 would give 4 and is cut to 2. A size of 0, for none set, also gives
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

void TestDesktopSettings::onlyASmallRegularFileIsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("points");
    // The user's settings.ini as each kind of file; the system's says 12
    // points, which stands when the user's says nothing.
    QTest::newRow("a regular file") << "regular" << 16.0;
    QTest::newRow("a link to a regular file") << "link to regular" << 16.0;
    // This row and the next fix the limit as inclusive: MaximumFileSize bytes are read, one more
    // is not.
    QTest::newRow("exactly as large as allowed") << "at the limit" << 16.0;
    QTest::newRow("a byte too large") << "over the limit" << 12.0;
    QTest::newRow("a FIFO nothing writes to") << "fifo" << 12.0;
    // Its content is ready and would give 16, so not blocking isn't enough; the file has to be
    // refused for its kind.
    QTest::newRow("a FIFO that holds a setting") << "fifo with a setting" << 12.0;
    // Reading to the end would never finish here. The link has to be followed to see that its
    // target isn't a regular file.
    QTest::newRow("a link to /dev/zero") << "link to /dev/zero" << 12.0;
    QTest::newRow("a folder") << "folder" << 12.0;
}

// A settings file is read without blocking and within bounds, whatever is
// at its place; what cannot be read that way says nothing.
void TestDesktopSettings::onlyASmallRegularFileIsRead() {
    QFETCH(QString, kind);
    QFETCH(double, points);
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    writeFiles(root_.path(), {"system:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 12"});
    const QString folder = root_.path() + QStringLiteral("/user/gtk-3.0");
    const QString path = folder + QStringLiteral("/settings.ini");
    QVERIFY(QDir().mkpath(folder));
    QByteArray content("[Settings]\ngtk-font-name=Sans 16\n");
    if (kind == QLatin1String("at the limit") || kind == QLatin1String("over the limit")) {
        // The setting comes first: a reader that stopped at the limit
        // would still find it in a file over the limit.
        const qsizetype size =
            desktop_settings::MaximumFileSize + (kind.startsWith(QLatin1String("over")) ? 1 : 0);
        // One comment line fills the rest. The two lines already there take 33 bytes, so size - 34
        // '#' signs and a newline reach the size exactly.
        content += QByteArray(size - content.size() - 1, '#') + '\n';
        QCOMPARE(content.size(), size);
    }
    const QString regular = kind.startsWith(QLatin1String("link to regular"))
                                ? root_.path() + QStringLiteral("/elsewhere.ini")
                                : path;
    // Keeps a FIFO's content: a reader stays while the writer has gone, so
    // that another reader gets the content and then its end.
    int keeper = -1;
    // Captured by reference because keeper gets its value later. The guard closes it on each way
    // out, including the return inside a failing QVERIFY, and not before the settings were read.
    const auto closeKeeper = qScopeGuard([&keeper] {
        if (keeper >= 0) {
            close(keeper);
        }
    });
    if (kind.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("fifo with a setting")) {
            // The reader has to come first: opening a FIFO for writing with O_NONBLOCK fails while
            // nobody has it open for reading.
            keeper = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(keeper >= 0);
            const int writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            QVERIFY(writer >= 0);
            // 33 bytes fit into the FIFO's buffer, so the write is complete at once and nothing
            // has to read meanwhile.
            QCOMPARE(write(writer, content.constData(), static_cast<size_t>(content.size())),
                     static_cast<ssize_t>(content.size()));
            close(writer);
        }
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile out(regular);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content), content.size());
        out.close();
        if (regular != path) {
            QVERIFY(QFile::link(regular, path));
        }
    }

    // Read on a thread of its own, so that a read that blocks or never ends
    // fails this case instead of hanging the run.
    auto result = std::make_shared<std::promise<double>>();
    std::future<double> read = result->get_future();
    // Detached because joining would wait for the very read that may not end. The captured
    // shared_ptr keeps the promise alive if this function returns first.
    std::thread([result] { result->set_value(desktop_settings::read().fontPointSize); }).detach();
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        if (kind.startsWith(QLatin1String("fifo"))) {
            // Lets the blocked reader go before the folder is removed.
            const int writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            // A reader blocked in opening the FIFO gets the writer it waits for, and the close
            // then gives it the end of the file. With no reader there, O_NONBLOCK makes the open
            // fail instead of blocking this thread too.
            if (writer >= 0) {
                close(writer);
            }
        }
        QFAIL("reading the settings did not end within 10 s");
    }
    QCOMPARE(read.get(), points);
}

void TestDesktopSettings::applyingHighContrastAndASteadyCursor() {
    // Palette, flash time and the high contrast flag belong to the whole application, and
    // cleanup() handles just variables and files, so they are put back at the end.
    const QPalette before = QApplication::palette();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    qputenv("GTK_THEME", "HighContrastInverse");
    writeFiles(root_.path(), {"user:gtk-3.0/settings.ini=[Settings]|gtk-cursor-blink=false"});
    desktop_settings::applyTo(*qApp, desktop_settings::read());
    const QPalette palette = QApplication::palette();
    QVERIFY(high_contrast::inUse());
    // A black window tells the inverse variant from the light one, which inUse() alone doesn't.
    QCOMPARE(palette.color(QPalette::Window), QColor(Qt::black));
    // The first pair is spelt out as std::pair so that the list's element type can be deduced; the
    // bare braces convert to it.
    for (auto [text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                    {QPalette::Text, QPalette::Base},
                                    {QPalette::ButtonText, QPalette::Button},
                                    {QPalette::HighlightedText, QPalette::Highlight}}) {
        QVERIFY(contrast::contrastRatio(palette.color(text), palette.color(background)) >=
                contrast::HighContrastText);
    }
    // The selection stands out from the unselected lines.
    QVERIFY(contrast::contrastRatio(palette.color(QPalette::Highlight),
                                    palette.color(QPalette::Base)) >= contrast::SignContrast);
    // Zero is Qt's value for a cursor that doesn't blink.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    QApplication::setPalette(before);
    high_contrast::setInUse(false);
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

QUORVEL_TEST_MAIN(TestDesktopSettings)
#include "tst_desktop_settings.moc"
