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

class TestFontConfiguration : public QObject {
    Q_OBJECT

  private slots:
    void qtListsTheFontsOfTheConfigurationLoaded();
};

void TestFontConfiguration::qtListsTheFontsOfTheConfigurationLoaded() {
    // A configuration of the test's own with the Liberation fonts only, as a
    // user's FONTCONFIG_FILE may give; nothing has asked fontconfig anything yet.
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral("--format=%{file}\\n"), QStringLiteral("Liberation Sans")});
    QVERIFY(list.waitForFinished(10000));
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
    configuration.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration.fileName()));

    FontConfigurationLoad load;
    load.wait();
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains(QStringLiteral("Liberation Sans")), qPrintable(families.join(", ")));
    // The system's other fonts, DejaVu among them, are not in that configuration.
    QVERIFY2(!families.contains(QStringLiteral("DejaVu Sans")), qPrintable(families.join(", ")));
}

QUORVEL_TEST_MAIN(TestFontConfiguration)
#include "tst_font_configuration.moc"
