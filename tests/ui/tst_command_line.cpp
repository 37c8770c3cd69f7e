// The command line: --help, --version, Qt's own options and what is refused.
#include <QTest>

#include "quorvel_test_main.h"
#include "ui/command_line.h"

// Checks command_line::parse by handing it argument lists directly and comparing the value it
// returns with a table of expectations. Qt Test runs initTestCase once, which sets the application
// name the error check relies on, then runs commandLine once for each row that commandLine_data
// adds. Rows cover start-up, printed information and refusals, and whether the arguments choose a
// display.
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
    // Each row below must stream its values in this order and with these types; commandLine
    // fetches them by column name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("choosesDisplay");
    // Literal concatenation needs the macro to be a string literal. The newline ends the match, so
    // a longer version number fails the prefix check.
    const QString version = QStringLiteral("XQuorvel " QUORVEL_EXPECTED_VERSION "\n");
    QTest::newRow("no arguments") << QStringList() << -1 << QString() << QString() << false;
    // Values stand as separate arguments here, so ":0" or "fusion" must be taken with the option
    // before it, not refused as a stray argument.
    QTest::newRow("Qt's options") << QStringList{"-platform",  "offscreen",
                                                 "-style",     "fusion",
                                                 "-reverse",   "-display",
                                                 ":0",         "-session",
                                                 "1234_5678",  "-qwindowgeometry",
                                                 "400x300+0+0"}
                                  << -1 << QString() << QString() << true;
    QTest::newRow("Qt's options with two dashes")
        << QStringList{"--platform", "offscreen", "--reverse"} << -1 << QString() << QString()
        << true;
    QTest::newRow("a platform") << QStringList{"-platform", "offscreen"} << -1 << QString()
                                << QString() << true;
    QTest::newRow("a display") << QStringList{"-display", ":0"} << -1 << QString() << QString()
                               << true;
    QTest::newRow("a display after other options")
        << QStringList{"-reverse", "-style", "fusion", "--display", ":0"} << -1 << QString()
        << QString() << true;
    // The last "platform" is the value of -name, so it must not count as choosing a display.
    QTest::newRow("options that choose no display")
        << QStringList{"-style", "fusion", "-reverse", "-name", "platform"} << -1 << QString()
        << QString() << false;
    QTest::newRow("a style joined to its value")
        << QStringList{"-style=fusion"} << -1 << QString() << QString() << false;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: XQuorvel" << QString()
                            << false;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: XQuorvel" << QString() << false;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString() << false;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << false;
    // The display flag is expected false despite -platform, unlike the "a platform" row, because
    // here the program prints and exits with status 0.
    QTest::newRow("--version among Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString() << false;
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2 << QString() << "Unknown option 'frobnicate'" << false;
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString() << "'x'" << false;
    QTest::newRow("an argument") << QStringList{"puzzle.txt"} << 2 << QString() << "'puzzle.txt'"
                                 << false;
    // After "--" even "--help" is a plain argument, so the status is 2 and not 0.
    QTest::newRow("an argument after --")
        << QStringList{"--", "--help"} << 2 << QString() << "'--help'" << false;
    QTest::newRow("a Qt option without its value")
        << QStringList{"-platform"} << 2 << QString() << "'-platform'" << false;
    // Unlike "-style=fusion" above, this joined form is refused, and the message must show the
    // separate form.
    QTest::newRow("a value joined where Qt ignores it")
        << QStringList{"-platform=xcb"} << 2 << QString() << "-platform VALUE" << false;
    QTest::newRow("a display joined to its value")
        << QStringList{"-display=:0"} << 2 << QString() << "-display VALUE" << false;
}

void TestCommandLine::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(bool, choosesDisplay);

    // Rows omit the program name, so "no arguments" reaches parse as a list of one element.
    arguments.prepend(QStringLiteral("XQuorvel"));
    const command_line::CommandLine commandLine = command_line::parse(arguments);
    QCOMPARE(commandLine.exitStatus.value_or(-1), exitStatus);
    // Every string starts with an empty one, so a row expecting no output needs an exact
    // comparison to catch unexpected text.
    if (output.isEmpty()) {
        QCOMPARE(commandLine.output, QString());
    } else {
        QVERIFY2(commandLine.output.startsWith(output), qPrintable(commandLine.output));
    }
    if (error.isEmpty()) {
        QCOMPARE(commandLine.error, QString());
    } else {
        // The prefix is checked here for every refusal, which lets the rows list only the
        // distinctive part of the message.
        QVERIFY2(commandLine.error.startsWith(QStringLiteral("XQuorvel: ")),
                 qPrintable(commandLine.error));
        QVERIFY2(commandLine.error.contains(error), qPrintable(commandLine.error));
    }
    QCOMPARE(commandLine.choosesDisplay, choosesDisplay);
}

QUORVEL_TEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
