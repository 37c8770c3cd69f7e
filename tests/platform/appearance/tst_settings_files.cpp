// The settings read from GTK's and KDE's settings files, and only from small regular ones.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/appearance/settings_files.h"
#include "platform/appearance/settings_files_watcher.h"
#include "quorvel_test_main.h"
#include "settings_description.h"

namespace {

// The variables the preferences depend on, cleared before each case and
// restored afterwards, so that the machine's own desktop stays out.
const char* const Variables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                                 "QT_QPA_PLATFORMTHEME"};

// "user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 16" writes that
// file, lines split at '|', under the user's folder ("user") or the
// system's ("system").
void writeFiles(const QString& root, const QStringList& files) {
    for (const QString& file : files) {
        const QString where = file.section(QLatin1Char(':'), 0, 0);
        const QString path = root + QLatin1Char('/') + where + QLatin1Char('/') +
                             file.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.section(QLatin1Char('='), 1)
                      .replace(QLatin1Char('|'), QLatin1Char('\n'))
                      .toUtf8());
    }
}

// One edit of a settings file, as "KIND WHERE:PATH=LINES" with writeFiles()'s
// WHERE:PATH=LINES: "write" into the file as it is, "replace" it as editors
// save (a new file renamed over it), "remove" it (no "=LINES"). Several
// edits joined by " && " are made at once, with no event handled between.
void edit(const QString& root, const QString& edits) {
    for (const QString& step : edits.split(QStringLiteral(" && "))) {
        const QString kind = step.section(QLatin1Char(' '), 0, 0);
        const QString file = step.section(QLatin1Char(' '), 1);
        const QString path = root + QLatin1Char('/') + file.section(QLatin1Char(':'), 0, 0) +
                             QLatin1Char('/') +
                             file.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        if (kind == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (kind == QLatin1String("write")) {
            QVERIFY(QFile::exists(path));
            writeFiles(root, {file});
        } else {
            QCOMPARE(kind, QStringLiteral("replace"));
            const QString written = file.section(QLatin1Char('='), 0, 0) + QStringLiteral(".new=") +
                                    file.section(QLatin1Char('='), 1);
            writeFiles(root, {written});
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        }
    }
}

}  // namespace

class TestSettingsFiles : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void preferences_data();
    void preferences();
    void onlyASmallRegularFileIsRead_data();
    void onlyASmallRegularFileIsRead();
    void dconf_data();
    void dconf();
    void editsWhileRunning_data();
    void editsWhileRunning();

  private:
    QTemporaryDir root_;
    QHash<QByteArray, QByteArray> saved_;
};

void TestSettingsFiles::init() {
    QVERIFY(root_.isValid());
    for (const char* name : Variables) {
        if (qEnvironmentVariableIsSet(name)) {
            saved_.insert(name, qgetenv(name));
        }
        qunsetenv(name);
    }
    qputenv("XDG_CONFIG_HOME", (root_.path() + QStringLiteral("/user")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (root_.path() + QStringLiteral("/system")).toLocal8Bit());
}

void TestSettingsFiles::cleanup() {
    for (const char* name : Variables) {
        qunsetenv(name);
    }
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        qputenv(it.key().constData(), it.value());
    }
    saved_.clear();
    QDir(root_.path()).removeRecursively();
    QDir().mkpath(root_.path());
}

void TestSettingsFiles::preferences_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("said");

    const QString gtkFont = QStringLiteral("user:gtk-3.0/settings.ini=[Settings]|gtk-font-name=%1");
    const QString gtk = QStringLiteral("user:gtk-3.0/settings.ini=[Settings]|%1");
    const QString kde = QStringLiteral("user:kdeglobals=%1");
    const QStringList gtkTheme{QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")};
    const QStringList kdeDesktop{QStringLiteral("XDG_CURRENT_DESKTOP=KDE")};
    QTest::newRow("nothing set") << gtkTheme << QStringList() << "nothing";
    QTest::newRow("GTK font with a size")
        << gtkTheme << QStringList{gtkFont.arg("Cantarell 16")} << "font 16";
    QTest::newRow("GTK font with styles and a size")
        << gtkTheme << QStringList{gtkFont.arg("DejaVu Sans Bold Italic 13.5")} << "font 13.5";
    QTest::newRow("GTK font in pixels")
        << gtkTheme << QStringList{gtkFont.arg("Sans 24px")} << "font 18";
    QTest::newRow("GTK font without a size")
        << gtkTheme << QStringList{gtkFont.arg("Cantarell")} << "nothing";
    QTest::newRow("GTK font on a GNOME desktop, no theme named")
        << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")}
        << QStringList{gtkFont.arg("Sans 14")} << "font 14";
    QTest::newRow("the user's file before the system's")
        << gtkTheme
        << QStringList{gtkFont.arg("Sans 12"),
                       "system:gtk-3.0/settings.ini=[Settings]|gtk-font-name=Sans 20|"
                       "gtk-cursor-blink=false"}
        << "font 12, steady";
    QTest::newRow("a key in another group is not the setting")
        << gtkTheme << QStringList{"user:gtk-3.0/settings.ini=[Other]|gtk-font-name=Sans 20"}
        << "nothing";
    QTest::newRow("GTK settings ignored under another platform theme")
        << QStringList{QStringLiteral("QT_QPA_PLATFORMTHEME=qt6ct"),
                       QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
        << QStringList{gtkFont.arg("Sans 20")} << "nothing";
    QTest::newRow("GTK cursor blink off and its period")
        << gtkTheme << QStringList{gtk.arg("gtk-cursor-blink = false|gtk-cursor-blink-time=800")}
        << "steady, blink 800";
    QTest::newRow("theme named in settings.ini")
        << gtkTheme << QStringList{gtk.arg("gtk-theme-name=HighContrast")}
        << "scheme light, high contrast";
    QTest::newRow("a dark theme") << gtkTheme << QStringList{gtk.arg("gtk-theme-name=Adwaita-dark")}
                                  << "scheme dark, usual contrast";
    QTest::newRow("the dark variant asked for")
        << gtkTheme
        << QStringList{gtk.arg("gtk-theme-name=Adwaita|gtk-application-prefer-dark-theme=1")}
        << "scheme dark, usual contrast";
    QTest::newRow("garbage lines around a setting")
        << gtkTheme
        << QStringList{gtk.arg("=|==x|\x01\x02|[|gtk-font-name|gtk-font-name=Sans 15|]]")}
        << "font 15";
    QTest::newRow("unusable values")
        << gtkTheme
        << QStringList{gtk.arg("gtk-font-name=Sans 0|gtk-cursor-blink=maybe|"
                               "gtk-cursor-blink-time=-5")}
        << "nothing";
    QTest::newRow("KDE font") << kdeDesktop
                              << QStringList{kde.arg(
                                     "[General]|font=Noto Sans,14,-1,5,50,0,0,0,0,0")}
                              << "font 14";
    QTest::newRow("KDE font in pixels")
        << kdeDesktop << QStringList{kde.arg("[General]|font=Noto Sans,-1,20,5,50,0,0,0,0,0")}
        << "font 15";
    QTest::newRow("KDE system-wide font")
        << kdeDesktop
        << QStringList{"system:kdeglobals=[General]|font=Noto Sans,12,-1,5,50,0,0,0,0,0"}
        << "font 12";
    QTest::newRow("KDE cursor blink off")
        << kdeDesktop << QStringList{kde.arg("[KDE]|CursorBlinkRate=0")} << "steady";
    QTest::newRow("KDE cursor blink rate")
        << kdeDesktop << QStringList{kde.arg("[KDE]|CursorBlinkRate=600")} << "blinks, blink 600";
    QTest::newRow("KDE dark colour scheme")
        << kdeDesktop << QStringList{kde.arg("[General]|ColorScheme=BreezeDark")}
        << "scheme dark, usual contrast";
    QTest::newRow("KDE garbage") << kdeDesktop
                                 << QStringList{kde.arg(
                                        "[General|font=,,|[KDE]|CursorBlinkRate=fast|"
                                        "[General]|font=x|ColorScheme=")}
                                 << "nothing";
    QTest::newRow("KDE settings ignored on GNOME")
        << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
        << QStringList{kde.arg("[General]|font=Noto Sans,20,-1,5,50,0,0,0,0,0")} << "nothing";
    QTest::newRow("no desktop, no theme: nothing read")
        << QStringList() << QStringList{gtkFont.arg("Sans 20")} << "nothing";
}

void TestSettingsFiles::preferences() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, files);
    QFETCH(QString, said);
    for (const QString& setting : environment) {
        qputenv(setting.section(QLatin1Char('='), 0, 0).toLocal8Bit().constData(),
                setting.section(QLatin1Char('='), 1).toLocal8Bit());
    }
    writeFiles(root_.path(), files);
    QCOMPARE(describe(settings_files::read()), said);
}

void TestSettingsFiles::onlyASmallRegularFileIsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("points");
    // The user's settings.ini as each kind of file; the system's says 12
    // points, which stands when the user's says nothing.
    QTest::newRow("a regular file") << "regular" << 16.0;
    QTest::newRow("a link to a regular file") << "link to regular" << 16.0;
    QTest::newRow("exactly as large as allowed") << "at the limit" << 16.0;
    QTest::newRow("a byte too large") << "over the limit" << 12.0;
    QTest::newRow("a FIFO nothing writes to") << "fifo" << 12.0;
    QTest::newRow("a FIFO that holds a setting") << "fifo with a setting" << 12.0;
    QTest::newRow("a link to /dev/zero") << "link to /dev/zero" << 12.0;
    QTest::newRow("a folder") << "folder" << 12.0;
}

// A settings file is read without blocking and within bounds, whatever is
// at its place; what cannot be read that way says nothing.
void TestSettingsFiles::onlyASmallRegularFileIsRead() {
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
            settings_files::MaximumFileSize + (kind.startsWith(QLatin1String("over")) ? 1 : 0);
        content += QByteArray(size - content.size() - 1, '#') + '\n';
        QCOMPARE(content.size(), size);
    }
    const QString regular = kind.startsWith(QLatin1String("link to regular"))
                                ? root_.path() + QStringLiteral("/elsewhere.ini")
                                : path;
    // Keeps a FIFO's content: a reader stays while the writer has gone, so
    // that another reader gets the content and then its end.
    int keeper = -1;
    const auto closeKeeper = qScopeGuard([&keeper] {
        if (keeper >= 0) {
            close(keeper);
        }
    });
    if (kind.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("fifo with a setting")) {
            keeper = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(keeper >= 0);
            const int writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            QVERIFY(writer >= 0);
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
    std::thread([result] {
        result->set_value(settings_files::read().fontPointSize.value_or(0));
    }).detach();
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        if (kind.startsWith(QLatin1String("fifo"))) {
            // Lets the blocked reader go before the folder is removed.
            const int writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                close(writer);
            }
        }
        QFAIL("reading the settings did not end within 10 s");
    }
    QCOMPARE(read.get(), points);
}

void TestSettingsFiles::dconf_data() {
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("said");
    QFile file(QStringLiteral(QUORVEL_TEST_DATA "/dconf/gnome-user"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray gnome = file.readAll();
    QTest::newRow("as dconf wrote it") << gnome << "scheme dark, font 15, scaling 1.5";
    QTest::newRow("empty") << QByteArray() << "nothing";
    QTest::newRow("not a database") << QByteArray("[org/gnome]\nfont='Sans 20'\n") << "nothing";
    QTest::newRow("cut short") << gnome.left(gnome.size() - 40) << "nothing";
    QTest::newRow("cut inside the header") << gnome.left(20) << "nothing";
    QByteArray rootPastEnd = gnome;
    rootPastEnd[21] = '\x7f';  // the root table's end, far past the file's
    QTest::newRow("a table past the end") << rootPastEnd << "nothing";
    QByteArray parentLoop = gnome;
    // The first item's parent, made itself: a key with no root.
    parentLoop[0x44] = '\0';
    QTest::newRow("an item its own parent") << parentLoop << "nothing";
    QByteArray keyPastEnd = gnome;
    keyPastEnd[0x4b] = '\x7f';  // the first key's start, past the end
    QTest::newRow("a key past the end") << keyPastEnd << "nothing";
}

// GNOME's dconf database, as the program reads it where no XSETTINGS tells
// the text size; what is not a whole database says nothing.
void TestSettingsFiles::dconf() {
    QFETCH(QByteArray, database);
    QFETCH(QString, said);
    const QString folder = root_.path() + QStringLiteral("/user/dconf");
    QVERIFY(QDir().mkpath(folder));
    QFile out(folder + QStringLiteral("/user"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(database), database.size());
    out.close();
    QCOMPARE(describe(settings_files::readDconf()), said);
}

void TestSettingsFiles::editsWhileRunning_data() {
    QTest::addColumn<QStringList>("files");  // at the start, as writeFiles() takes them
    QTest::addColumn<QStringList>("edits");  // one after the other, as edit() takes them
    QTest::addColumn<QStringList>("said");   // what the files say after each

    const QString user = QStringLiteral("user:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=%1");
    const QString system =
        QStringLiteral("system:gtk-3.0/settings.ini=[Settings]|gtk-theme-name=%1");
    const QString dark = QStringLiteral("scheme dark, usual contrast");
    const QString light = QStringLiteral("scheme light, usual contrast");
    const QString high = QStringLiteral("scheme light, high contrast");
    QTest::newRow("written into, twice")
        << QStringList{user.arg("Adwaita")}
        << QStringList{"write " + user.arg("Adwaita-dark"), "write " + user.arg("HighContrast")}
        << QStringList{dark, high};
    // A replaced file, and one in a folder that was not there, are watched
    // afresh: writing into them is noticed too.
    QTest::newRow("replaced as editors save, twice, then written into")
        << QStringList{user.arg("Adwaita")}
        << QStringList{"replace " + user.arg("Adwaita-dark"), "replace " + user.arg("Adwaita"),
                       "write " + user.arg("HighContrast")}
        << QStringList{dark, light, high};
    QTest::newRow("removed, then made again")
        << QStringList{user.arg("Adwaita-dark")}
        << QStringList{"remove user:gtk-3.0/settings.ini", "replace " + user.arg("HighContrast")}
        << QStringList{"nothing", high};
    QTest::newRow("its folder made after the start, then written into")
        << QStringList{}
        << QStringList{"replace " + user.arg("Adwaita-dark"), "write " + user.arg("HighContrast")}
        << QStringList{dark, high};
    QTest::newRow("the system's file, under no file of the user's")
        << QStringList{system.arg("Adwaita")}
        << QStringList{"replace " + system.arg("Adwaita-dark")} << QStringList{dark};
    QTest::newRow("a burst of writes: one change, from the last")
        << QStringList{user.arg("Adwaita")}
        << QStringList{"write " + user.arg("Adwaita-dark") + " && replace " +
                       user.arg("HighContrast") + " && write " + user.arg("Adwaita-dark")}
        << QStringList{dark};
}

// GTK announces no change of settings.ini: each edit, however it is made,
// is noticed once and read again.
void TestSettingsFiles::editsWhileRunning() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, said);
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    // The user's configuration folder exists, as on any desktop.
    QVERIFY(QDir().mkpath(root_.path() + QStringLiteral("/user")));
    writeFiles(root_.path(), files);
    settings_files_watcher::SettingsFilesWatcher watcher(settings_files::filesWithoutChangeSignal(),
                                                         nullptr);
    QSignalSpy changes(&watcher, &settings_files_watcher::SettingsFilesWatcher::changed);
    for (qsizetype step = 0; step < edits.size(); ++step) {
        edit(root_.path(), edits.at(step));
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), step + 1, 5000);
        QCOMPARE(describe(settings_files::read()), said.at(step));
    }
    // Each edit was one change, a burst of them too.
    QTest::qWait(1000);
    QCOMPARE(changes.size(), edits.size());
}

QUORVEL_TEST_MAIN(TestSettingsFiles)
#include "tst_settings_files.moc"
