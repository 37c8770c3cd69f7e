// The command line: --help, --version, Qt's own options and what is refused.
#include <QTest>

#include "quorvel_test_main.h"
#include "ui/command_line.h"

// Feeds argument lists to command_line::parse and checks the exit status, printed text, error text
// and window choice it returns, without starting the program. Qt Test runs commandLine_data first,
// then commandLine once for each row it added. Each row lists only the arguments after the program
// name, which the test body puts in front. A row's columns must be streamed in the order they were
// added and with matching types, since QFETCH looks them up by name and type.
class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    // As the program's entry does, so that refusals start with its name.
    void initTestCase() {
        QCoreApplication::setApplicationName(QLatin1String(command_line::ProgramName));
    }
    void commandLine_data();
    void commandLine();
};

// An exit status of -1 means the program goes on to start; output and
// error are what the printed text starts with and contains.
void TestCommandLine::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    // Where Qt's -platform and -display send the windows; null when not given.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    // The trailing newline matters because output is matched as a prefix: without it, an expected
    // 1.2 would also accept 1.2.3.
    const QString version = QStringLiteral("XQuorvel " QUORVEL_EXPECTED_VERSION "\n");
    // A null array, not an empty one, stands for "not given": the test body tells them apart with
    // isNull().
    const QByteArray null;
    QTest::newRow("no arguments") << QStringList() << -1 << QString() << QString() << null << null;
    // Values such as fusion and 1234_5678 must be consumed with their options; taken as arguments
    // of their own they would be refused with status 2, like puzzle.txt below.
    QTest::newRow("Qt's options")
        << QStringList{"-platform", "offscreen",        "-style",     "fusion",
                       "-reverse",  "-display",         ":0",         "-session",
                       "1234_5678", "-qwindowgeometry", "400x300+0+0"}
        << -1 << QString() << QString() << QByteArray("offscreen") << QByteArray(":0");
    QTest::newRow("Qt's options with two dashes")
        << QStringList{"--platform", "offscreen", "--reverse"} << -1 << QString() << QString()
        << QByteArray("offscreen") << null;
    QTest::newRow("a platform") << QStringList{"-platform", "offscreen"} << -1 << QString()
                                << QString() << QByteArray("offscreen") << null;
    QTest::newRow("a display") << QStringList{"-display", ":0"} << -1 << QString() << QString()
                               << null << QByteArray(":0");
    QTest::newRow("a display after other options")
        << QStringList{"-reverse", "-style", "fusion", "--display", ":0"} << -1 << QString()
        << QString() << null << QByteArray(":0");
    // Here platform is the value of -name, so it must not be read as the -platform option.
    QTest::newRow("options that choose no display")
        << QStringList{"-style", "fusion", "-reverse", "-name", "platform"} << -1 << QString()
        << QString() << null << null;
    QTest::newRow("a style joined to its value")
        << QStringList{"-style=fusion"} << -1 << QString() << QString() << null << null;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: XQuorvel" << QString() << null
                            << null;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: XQuorvel" << QString() << null << null;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString() << null
                               << null;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << null << null;
    // The platform is expected to be null although -platform offscreen was given: a run that only
    // prints carries no window choice.
    QTest::newRow("--version among Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString() << null
        << null;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QString()
                                    << "Unknown option 'frobnicate'" << null << null;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QString() << "'x'" << null << null;
    QTest::newRow("an argument") << QStringList{"puzzle.txt"} << 2 << QString() << "'puzzle.txt'"
                                 << null << null;
    // After -- even --help is a plain argument, so this expects a refusal with status 2 instead of
    // the usage text with status 0.
    QTest::newRow("an argument after --")
        << QStringList{"--", "--help"} << 2 << QString() << "'--help'" << null << null;
    QTest::newRow("a Qt option without its value")
        << QStringList{"-platform"} << 2 << QString() << "'-platform'" << null << null;
    // Unlike -style=fusion above, the joined form is refused here, and the error must show the
    // form with a separate value.
    QTest::newRow("a value joined where Qt ignores it")
        << QStringList{"-platform=xcb"} << 2 << QString() << "-platform VALUE" << null << null;
    QTest::newRow("a display joined to its value")
        << QStringList{"-display=:0"} << 2 << QString() << "-display VALUE" << null << null;
    // Qt takes the last of each, and so do the start-up checks.
    QTest::newRow("a display twice") << QStringList{"-display", ":1", "-display", ":2"} << -1
                                     << QString() << QString() << null << QByteArray(":2");
    QTest::newRow("a platform twice")
        << QStringList{"-platform", "xcb", "-platform", "offscreen"} << -1 << QString() << QString()
        << QByteArray("offscreen") << null;
}

void TestCommandLine::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);

    arguments.prepend(QStringLiteral("XQuorvel"));
    const command_line::CommandLine commandLine = command_line::parse(arguments);
    // An unset status becomes -1, so the row without arguments passes only if parse leaves
    // exitStatus empty or sets it to -1.
    QCOMPARE(commandLine.exitStatus.value_or(-1), exitStatus);
    // An empty expectation needs its own exact check, since every string starts with and contains
    // the empty string.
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
    // Checked apart from the value because QByteArray compares null and empty as equal: an option
    // given with an empty value would otherwise pass as one not given.
    QCOMPARE(commandLine.windows.platform.has_value(), !platform.isNull());
    QCOMPARE(commandLine.windows.platform.value_or(QByteArray()), platform);
    QCOMPARE(commandLine.windows.display.has_value(), !display.isNull());
    QCOMPARE(commandLine.windows.display.value_or(QByteArray()), display);
}

QUORVEL_TEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
