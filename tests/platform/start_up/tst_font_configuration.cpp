// The fontconfig configuration loaded ahead is the one Qt's font database then lists:
// FONTCONFIG_FILE's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/start_up/font_configuration.h"
#include "quorvel_test_main.h"

// Points fontconfig at a configuration holding only the folder of one Liberation Sans file, then
// checks which families Qt lists and which family of a list a load finds first. The tests share
// state that belongs to the process: Qt Test runs the slots in declaration order, so the first
// sets FONTCONFIG_FILE before its load, and the rows of the second rely on that configuration.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestFontConfiguration : public QObject {
    Q_OBJECT

  private slots:
    void qtListsTheFontsOfTheConfigurationLoaded();
    void findsTheFirstFamilyInstalled_data();
    void findsTheFirstFamilyInstalled();
};

void TestFontConfiguration::qtListsTheFontsOfTheConfigurationLoaded() {
    // A configuration of the test's own with the Liberation fonts only, as a
    // user's FONTCONFIG_FILE may give; nothing has asked fontconfig anything yet.
    QProcess list;
    // fc-list runs as a process of its own, so looking for the font does not make this process
    // load the machine's configuration first.
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral("--format=%{file}\\n"), QStringLiteral("Liberation Sans")});
    QVERIFY(list.waitForFinished(10000));
    // One path is enough, since only its folder goes into the configuration. With no match the
    // output is empty and so is the section, which the next check tells.
    const QString liberation =
        QString::fromLocal8Bit(list.readAllStandardOutput()).section(u'\n', 0, 0);
    QVERIFY2(!liberation.isEmpty(), "no Liberation Sans on this machine (fonts-liberation)");
    QTemporaryDir folder;
    QFile configuration(folder.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                       "  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n</fontconfig>\n")
            .arg(QFileInfo(liberation).path(), folder.filePath(QStringLiteral("cache")))
            .toUtf8());
    // Closing writes out what QFile still buffers; the load reads the file by its name.
    configuration.close();
    // This has to come before the load, which would otherwise take the machine's usual
    // configuration.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration.fileName()));

    FontConfigurationLoad load;
    load.wait();
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains(QStringLiteral("Liberation Sans")), qPrintable(families.join(", ")));
    // The system's other fonts, DejaVu among them, are not in that configuration.
    QVERIFY2(!families.contains(QStringLiteral("DejaVu Sans")), qPrintable(families.join(", ")));
}

// In the same configuration, loaded once for the process: Liberation only.
void TestFontConfiguration::findsTheFirstFamilyInstalled_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<std::optional<QString>>("found");
    const auto liberation = QStringLiteral("Liberation Sans");
    QTest::newRow("after families not installed")
        << QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), liberation}
        << std::optional<QString>(liberation);
    QTest::newRow("the first of two installed")
        << QStringList{liberation, QStringLiteral("Liberation Serif")}
        << std::optional<QString>(liberation);
    // Families asked for but not found give an optional that holds a null string; an empty list,
    // in the last row, gives an optional without a value.
    QTest::newRow("none installed, though the system has DejaVu")
        << QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")}
        << std::optional<QString>(QString());
    QTest::newRow("none asked") << QStringList() << std::optional<QString>();
}

void TestFontConfiguration::findsTheFirstFamilyInstalled() {
    QFETCH(QStringList, families);
    QFETCH(std::optional<QString>, found);
    FontConfigurationLoad load(families);
    load.wait();
    QCOMPARE(load.firstInstalled(), found);
}

QUORVEL_TEST_MAIN(TestFontConfiguration)
#include "tst_font_configuration.moc"
