// The checks made before the application object exists.
#include <QTest>

#include "quorvel_test_main.h"
#include "startup.h"

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void commandLine_data();
    void commandLine();
    void displayCheck_data();
    void displayCheck();
};

// An exit status of -1 means the program goes on to start; output and
// error are what the printed text starts with and contains.
void TestStartup::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const QString version = QStringLiteral("XQuorvel " QUORVEL_EXPECTED_VERSION "\n");
    QTest::newRow("no arguments") << QStringList() << -1 << QString() << QString();
    QTest::newRow("Qt's options") << QStringList{"-platform",  "offscreen",
                                                 "-style",     "fusion",
                                                 "-reverse",   "-display",
                                                 ":0",         "-session",
                                                 "1234_5678",  "-qwindowgeometry",
                                                 "400x300+0+0"}
                                  << -1 << QString() << QString();
    QTest::newRow("Qt's options with two dashes")
        << QStringList{"--platform", "offscreen", "--reverse"} << -1 << QString() << QString();
    QTest::newRow("a style joined to its value")
        << QStringList{"-style=fusion"} << -1 << QString() << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: XQuorvel" << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: XQuorvel" << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    QTest::newRow("--version among Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString();
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2 << QString() << "Unknown option 'frobnicate'";
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString() << "'x'";
    QTest::newRow("an argument") << QStringList{"puzzle.txt"} << 2 << QString() << "'puzzle.txt'";
    QTest::newRow("an argument after --")
        << QStringList{"--", "--help"} << 2 << QString() << "'--help'";
    QTest::newRow("a Qt option without its value")
        << QStringList{"-platform"} << 2 << QString() << "'-platform'";
    QTest::newRow("a value joined where Qt ignores it")
        << QStringList{"-platform=xcb"} << 2 << QString() << "-platform VALUE";
}

void TestStartup::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, error);

    arguments.prepend(QStringLiteral("XQuorvel"));
    const startup::CommandLine commandLine = startup::parseCommandLine(arguments);
    QCOMPARE(commandLine.exitStatus.value_or(-1), exitStatus);
    if (output.isEmpty()) {
        QCOMPARE(commandLine.output, QString());
    } else {
        QVERIFY2(commandLine.output.startsWith(output), qPrintable(commandLine.output));
    }
    if (error.isEmpty()) {
        QCOMPARE(commandLine.error, QString());
    } else {
        QVERIFY2(commandLine.error.startsWith(QStringLiteral("XQuorvel: ")),
                 qPrintable(commandLine.error));
        QVERIFY2(commandLine.error.contains(error), qPrintable(commandLine.error));
    }
}

void TestStartup::displayCheck_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("expected");
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << QStringList()
                             << false;
    QTest::newRow("X11") << QByteArray(":0") << QByteArray() << QByteArray() << QStringList()
                         << true;
    QTest::newRow("Wayland") << QByteArray() << QByteArray("wayland-0") << QByteArray()
                             << QStringList() << true;
    QTest::newRow("platform chosen")
        << QByteArray() << QByteArray() << QByteArray("offscreen") << QStringList() << true;
    QTest::newRow("platform argument") << QByteArray() << QByteArray() << QByteArray()
                                       << QStringList{"-platform", "offscreen"} << true;
    QTest::newRow("display argument")
        << QByteArray() << QByteArray() << QByteArray() << QStringList{"-display", ":0"} << true;
    QTest::newRow("other arguments")
        << QByteArray() << QByteArray() << QByteArray() << QStringList{"-style", "fusion"} << false;
}

void TestStartup::displayCheck() {
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, expected);

    const QByteArray saved[] = {qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
                                qgetenv("QT_QPA_PLATFORM")};
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const QByteArray values[] = {display, wayland, platform};
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], values[i]);
    }
    QList<QByteArray> storage{"XQuorvel"};
    for (const QString& argument : arguments) {
        storage << argument.toUtf8();
    }
    QList<char*> argv;
    for (QByteArray& argument : storage) {
        argv << argument.data();
    }
    const bool found = startup::hasDisplay(int(argv.size()), argv.data());
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], saved[i]);
    }
    QCOMPARE(found, expected);
}

QUORVEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
