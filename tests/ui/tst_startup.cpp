// The checks made before the application object exists, and the guard against fatal errors.
#include <QTest>

#include <cstdio>

#include "child_process.h"
#include "quorvel_test_main.h"
#include "ui/startup.h"

// Runs start-up failures and held warnings in a child process, because a fatal error ends the
// process it happens in, and then judges the child by its exit status and what it wrote to
// standard error. The table supplies the warnings, the fatal text and whether start-up had
// finished, and one test body replays each row under a FatalErrorGuard. A separate test follows
// the order in which held and later warnings come out around the call to started().
class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void aFatalErrorEndsWithOneLine_data();
    void aFatalErrorEndsWithOneLine();
    void warningsHeldDuringStartUpArePrintedOnceStarted();
};

void TestStartup::aFatalErrorEndsWithOneLine_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("line");
    const QString noPlugin = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "xcb.");
    // The first warning is the useful one: the line quotes it and drops both the second warning
    // and Qt's long plugin text.
    QTest::newRow("no display") << false
                                << QStringList{"could not connect to display :9",
                                               "Could not load the Qt platform plugin \"xcb\" in "
                                               "\"\" even though it was found."}
                                << noPlugin
                                << "XQuorvel: cannot start: could not connect to display :9\n";
    // Here the missing plugin outranks the display warning that follows it, which names no
    // display.
    QTest::newRow("no Wayland plugin")
        << false
        << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"",
                       "could not connect to display "}
        << noPlugin
        << "XQuorvel: cannot start: the Wayland platform plugin is missing (install the package "
           "qt6-wayland)\n";
    // The trailing in "" of the warning is expected to be cut from the line.
    QTest::newRow("no such plugin")
        << false << QStringList{"Could not find the Qt platform plugin \"nosuch\" in \"\""}
        << noPlugin << "XQuorvel: cannot start: Could not find the Qt platform plugin \"nosuch\"\n";
    QTest::newRow("no reason given") << false << QStringList() << noPlugin
                                     << "XQuorvel: cannot start: no display could be opened\n";
    QTest::newRow("another error at start-up") << false << QStringList() << "out of sorts"
                                               << "XQuorvel: cannot start: out of sorts\n";
    QTest::newRow("while running")
        << true << QStringList() << "The Wayland connection broke"
        << "XQuorvel: stopped by a fatal error: The Wayland connection broke\n";
}

void TestStartup::aFatalErrorEndsWithOneLine() {
    QFETCH(bool, started);
    QFETCH(QStringList, warnings);
    QFETCH(QString, fatal);
    QFETCH(QString, line);
    const Ending ending = inChildProcess([&] {
        startup::FatalErrorGuard guard;
        for (const QString& warning : warnings) {
            qWarning("%s", qPrintable(warning));
        }
        if (started) {
            guard.started();
        }
        qFatal("%s", qPrintable(fatal));
    });
    // By default qFatal aborts, so an exit status of 1 shows that the guard ended the process
    // itself.
    QCOMPARE(ending.status, 1);
    // Comparing the whole output also proves that the held warnings were not printed beside the
    // line.
    QCOMPARE(QString::fromUtf8(ending.standardError), line);
}

void TestStartup::warningsHeldDuringStartUpArePrintedOnceStarted() {
    const Ending ending = inChildProcess([] {
        startup::FatalErrorGuard guard;
        qWarning("said while starting");
        // Written straight to stderr, past Qt's message handling, so it marks the moment before
        // the guard is released.
        std::fputs("started\n", stderr);
        guard.started();
        qWarning("said while running");
    });
    QCOMPARE(ending.status, 0);
    const QString said = QString::fromUtf8(ending.standardError);
    QVERIFY2(said.startsWith(QLatin1String("started\n")), qPrintable(said));
    // indexOf gives -1 for absent text, which would pass as the smaller position, hence the extra
    // contains check.
    QVERIFY2(said.indexOf(QLatin1String("said while starting")) <
                     said.indexOf(QLatin1String("said while running")) &&
                 said.contains(QLatin1String("said while starting")),
             qPrintable(said));
}

QUORVEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
