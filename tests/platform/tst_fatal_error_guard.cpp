// Qt's fatal errors as one line naming the cause, and its warnings held until start-up is over.
#include <QTest>

#include <cstdio>

#include "child_process.h"
#include "platform/fatal_error_guard.h"
#include "quorvel_test_main.h"

// Runs each case in a child process, since a fatal error ends the process it happens in, and
// compares the child's exit status and standard error. A FatalErrorGuard holds back warnings from
// its construction until started() is called. By the rows, a fatal error before that call is told
// with the cause found in the held warnings or in its own text, and one after it with its own text
// and another opening.
class TestFatalErrorGuard : public QObject {
    Q_OBJECT

  private slots:
    // The lines start with the program's name as Qt knows it.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("SomeProgram")); }
    void aFatalErrorEndsWithOneLine_data();
    void aFatalErrorEndsWithOneLine();
    void warningsHeldDuringStartUpArePrintedOnceStarted();
};

void TestFatalErrorGuard::aFatalErrorEndsWithOneLine_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("line");
    // Qt's general message for a platform plugin that fails. It names no cause, so the rows using
    // it expect one from the held warnings.
    const QString noPlugin = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "xcb.");
    // The first warning gives the cause; the second only says that the plugin did not load.
    QTest::newRow("no display") << false
                                << QStringList{"could not connect to display :9",
                                               "Could not load the Qt platform plugin \"xcb\" in "
                                               "\"\" even though it was found."}
                                << noPlugin
                                << "SomeProgram: cannot start: could not connect to display :9\n";
    // The missing plugin is told even though a display warning follows it, and with the package to
    // install.
    QTest::newRow("no Wayland plugin")
        << false
        << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"",
                       "could not connect to display "}
        << noPlugin
        << "SomeProgram: cannot start: the Wayland platform plugin is missing (install the package "
           "qt6-wayland)\n";
    // The cause is the warning's own text without its ending, the empty search path.
    QTest::newRow("no such plugin")
        << false << QStringList{"Could not find the Qt platform plugin \"nosuch\" in \"\""}
        << noPlugin
        << "SomeProgram: cannot start: Could not find the Qt platform plugin \"nosuch\"\n";
    // With no warning held there is nothing to quote, so a general cause stands in.
    QTest::newRow("no reason given") << false << QStringList() << noPlugin
                                     << "SomeProgram: cannot start: no display could be opened\n";
    QTest::newRow("another error at start-up") << false << QStringList() << "out of sorts"
                                               << "SomeProgram: cannot start: out of sorts\n";
    QTest::newRow("while running")
        << true << QStringList() << "The Wayland connection broke"
        << "SomeProgram: stopped by a fatal error: The Wayland connection broke\n";
}

void TestFatalErrorGuard::aFatalErrorEndsWithOneLine() {
    QFETCH(bool, started);
    QFETCH(QStringList, warnings);
    QFETCH(QString, fatal);
    QFETCH(QString, line);
    const Ending ending = inChildProcess([&] {
        FatalErrorGuard guard;
        for (const QString& warning : warnings) {
            // Passed through "%s" so that a percent sign in a message is not read as a format.
            qWarning("%s", qPrintable(warning));
        }
        if (started) {
            guard.started();
        }
        qFatal("%s", qPrintable(fatal));
    });
    // qFatal() would by itself abort the process; the guard is expected to end it with status 1.
    QCOMPARE(ending.status, 1);
    // The whole output is compared, so a held warning printed beside the line would fail the row.
    QCOMPARE(QString::fromUtf8(ending.standardError), line);
}

void TestFatalErrorGuard::warningsHeldDuringStartUpArePrintedOnceStarted() {
    const Ending ending = inChildProcess([] {
        FatalErrorGuard guard;
        qWarning("said while starting");
        // Written straight to standard error, past Qt's message handling, to mark the moment just
        // before started().
        std::fputs("started\n", stderr);
        guard.started();
        qWarning("said while running");
    });
    QCOMPARE(ending.status, 0);
    const QString said = QString::fromUtf8(ending.standardError);
    // A warning printed at once instead of held would stand before the mark.
    QVERIFY2(said.startsWith(QLatin1String("started\n")), qPrintable(said));
    // indexOf() gives -1 for a text that is missing, which is less than any position, so the order
    // alone would pass if the held warning were lost; contains() rules that out.
    QVERIFY2(said.indexOf(QLatin1String("said while starting")) <
                     said.indexOf(QLatin1String("said while running")) &&
                 said.contains(QLatin1String("said while starting")),
             qPrintable(said));
}

QUORVEL_TEST_MAIN(TestFatalErrorGuard)
#include "tst_fatal_error_guard.moc"
