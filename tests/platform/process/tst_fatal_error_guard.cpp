// Qt's fatal errors as one line naming the cause, and its warnings held until start-up is over.
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/process/fatal_error_guard.h"
#include "quorvel_test_main.h"

// Checks what a process prints and the status it ends with when Qt reports warnings or fatal
// errors under a FatalErrorGuard. The guard can end the process it lives in, so the tests make it
// inside inChildProcess and compare the returned Ending with the expected text and status. Calling
// started() on the guard marks the end of start-up: warnings before it are held, and a fatal error
// is worded as a failure to start or as a stop depending on it. Most tests take their cases from
// the _data method of the same name.
class TestFatalErrorGuard : public QObject {
    Q_OBJECT

  private slots:
    // The lines start with the program's name as Qt knows it.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("SomeProgram")); }
    void aFatalErrorEndsWithOneLine_data();
    void aFatalErrorEndsWithOneLine();
    void aLostDisplayEndsWithOneLine_data();
    void aLostDisplayEndsWithOneLine();
    void aWarningOnceTheX11ConnectionBrokeIsItsLoss_data();
    void aWarningOnceTheX11ConnectionBrokeIsItsLoss();
    void warningsHeldDuringStartUpArePrintedOnceStarted();
    void qtsMessagesStartWithTheProgramsName_data();
    void qtsMessagesStartWithTheProgramsName();
};

void TestFatalErrorGuard::aFatalErrorEndsWithOneLine_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("line");
    // Qt's text is the same whatever went wrong, so in the rows that use it the cause has to come
    // from the warnings before it.
    const QString noPlugin = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "xcb.");
    // The first warning names the cause; the second, about the plug-in, must not reach the line.
    QTest::newRow("no display") << false
                                << QStringList{"could not connect to display :9",
                                               "Could not load the Qt platform plugin \"xcb\" in "
                                               "\"\" even though it was found."}
                                << noPlugin
                                << "SomeProgram: cannot start: could not connect to display :9\n";
    // The missing plug-in wins over the display warning that follows it, which doesn't even name a
    // display.
    QTest::newRow("no Wayland plugin")
        << false
        << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"",
                       "could not connect to display "}
        << noPlugin
        << "SomeProgram: cannot start: the Wayland platform plugin is missing (install the package "
           "qt6-wayland)\n";
    // The plug-in's name stays, but the empty search path after it, in \"\", is cut off.
    QTest::newRow("no such plugin")
        << false << QStringList{"Could not find the Qt platform plugin \"nosuch\" in \"\""}
        << noPlugin
        << "SomeProgram: cannot start: Could not find the Qt platform plugin \"nosuch\"\n";
    QTest::newRow("no reason given") << false << QStringList() << noPlugin
                                     << "SomeProgram: cannot start: no display could be opened\n";
    // A fatal text that isn't the one about platform plug-ins is passed on as it stands.
    QTest::newRow("another error at start-up") << false << QStringList() << "out of sorts"
                                               << "SomeProgram: cannot start: out of sorts\n";
    QTest::newRow("while running") << true << QStringList() << "out of sorts"
                                   << "SomeProgram: stopped by a fatal error: out of sorts\n";
}

void TestFatalErrorGuard::aFatalErrorEndsWithOneLine() {
    QFETCH(bool, started);
    QFETCH(QStringList, warnings);
    QFETCH(QString, fatal);
    QFETCH(QString, line);
    const Ending ending = inChildProcess([&] {
        FatalErrorGuard guard;
        // The guard has to exist by now to catch these. They come before started(), so they are
        // held, and serve only to explain the fatal error.
        for (const QString& warning : warnings) {
            qWarning("%s", qPrintable(warning));
        }
        if (started) {
            guard.started();
        }
        // By default qFatal aborts the process, which would end it by a signal; status 1 below
        // shows that the guard ended it instead.
        qFatal("%s", qPrintable(fatal));
    });
    QCOMPARE(ending.status, 1);
    // The whole of standard error is compared, so a held warning printed beside the line fails the
    // test as well.
    QCOMPARE(QString::fromUtf8(ending.standardError), line);
}

// Qt's words when its connection to the display breaks, which it prints (the
// Wayland plugin from two threads) before it ends the process with status 1.
void TestFatalErrorGuard::aLostDisplayEndsWithOneLine_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("line");
    const QString waylandGone =
        QStringLiteral("The Wayland connection broke. Did the Wayland compositor die?");
    QTest::newRow("X11 server gone")
        << true << 1 << "The X11 connection broke (error 1). Did the X11 server die?"
        << "SomeProgram: stopped: lost the connection to the X11 display server\n";
    QTest::newRow("Wayland compositor gone")
        << true << 1 << waylandGone
        << "SomeProgram: stopped: lost the connection to the Wayland compositor\n";
    QTest::newRow("said by several threads at once")
        << true << 8 << waylandGone
        << "SomeProgram: stopped: lost the connection to the Wayland compositor\n";
    // The reason in brackets is kept here, while the X11 row above drops its error number.
    QTest::newRow("a Wayland protocol error")
        << true << 1 << "The Wayland connection experienced a fatal error (Protocol error)"
        << "SomeProgram: stopped: the connection to the Wayland compositor failed (Protocol "
           "error)\n";
    QTest::newRow("while starting")
        << false << 1 << waylandGone
        << "SomeProgram: cannot start: lost the connection to the Wayland compositor\n";
}

void TestFatalErrorGuard::aLostDisplayEndsWithOneLine() {
    QFETCH(bool, started);
    QFETCH(int, threads);
    QFETCH(QString, said);
    QFETCH(QString, line);
    // Threads that say it together race: a second line, where the guard
    // lets one through, shows in some runs only, so those run many times.
    const int runs = threads > 1 ? 30 : 1;
    for (int run = 0; run < runs; ++run) {
        const Ending ending = inChildProcess([&] {
            FatalErrorGuard guard;
            if (started) {
                guard.started();
            }
            // Holds the threads back until all have started: each counts itself in and spins until
            // the count reaches the number of threads, 8 in the racing row, so that their warnings
            // come as close together as possible. A single thread passes at once.
            std::atomic<int> ready{0};
            std::vector<std::thread> sayers;
            for (int i = 0; i < threads; ++i) {
                sayers.emplace_back([&] {
                    ++ready;
                    while (ready < threads) {
                    }
                    qWarning("%s", qPrintable(said));
                });
            }
            for (std::thread& sayer : sayers) {
                sayer.join();
            }
            // What Qt does next.
            std::_Exit(1);
        });
        // The guard's ending and the _Exit(1) above give the same status, so it is the text
        // compared next that shows the loss was reported, and only once.
        QCOMPARE(ending.status, 1);
        QCOMPARE(QString::fromUtf8(ending.standardError), line);
    }
}

namespace {
// What the X11 connection check given to started() answers.
bool x11Broken = false;
// Reads its answer from the variable above, which the child sets before it makes its guard.
bool isX11Broken() { return x11Broken; }
}  // namespace

// Qt's X11 plugin notices a broken connection only at its next read of
// events; a call before that warns of its own failure.
void TestFatalErrorGuard::aWarningOnceTheX11ConnectionBrokeIsItsLoss_data() {
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    const QString said =
        QStringLiteral("Ignoring window icon: Size 1026 exceeds maximum xcb request length 0");
    // Qt's own warning, after the program's name as every line.
    QTest::newRow("connection up") << false << 0 << "SomeProgram: " + said + u'\n';
    // The warning is the same as in the row above and says nothing of a lost display; the check's
    // answer alone turns it into the loss, and the status from 0 to 1.
    QTest::newRow("connection broken")
        << true << 1 << "SomeProgram: stopped: lost the connection to the X11 display server\n";
}

void TestFatalErrorGuard::aWarningOnceTheX11ConnectionBrokeIsItsLoss() {
    QFETCH(bool, broken);
    QFETCH(int, status);
    QFETCH(QString, line);
    const Ending ending = inChildProcess([&] {
        x11Broken = broken;
        FatalErrorGuard guard;
        guard.started(isX11Broken);
        qWarning("Ignoring window icon: Size 1026 exceeds maximum xcb request length 0");
    });
    QCOMPARE(ending.status, status);
    QCOMPARE(QString::fromUtf8(ending.standardError), line);
}

// The bare "started" goes to standard error past Qt's messages, just before guard.started(). Its
// place in the text therefore shows whether the first warning was held: printed at once, it would
// come before the marker and the text would not begin with it.
void TestFatalErrorGuard::warningsHeldDuringStartUpArePrintedOnceStarted() {
    const Ending ending = inChildProcess([] {
        FatalErrorGuard guard;
        qWarning("said while starting");
        std::fputs("started\n", stderr);
        guard.started();
        qWarning("said while running");
    });
    QCOMPARE(ending.status, 0);
    const QString said = QString::fromUtf8(ending.standardError);
    QVERIFY2(said.startsWith(QLatin1String("started\n")), qPrintable(said));
    // indexOf gives -1 for text that isn't there, which would pass as "earlier", so the first
    // warning's presence is checked too.
    QVERIFY2(said.indexOf(QLatin1String("said while starting")) <
                     said.indexOf(QLatin1String("said while running")) &&
                 said.contains(QLatin1String("said while starting")),
             qPrintable(said));
}

void TestFatalErrorGuard::qtsMessagesStartWithTheProgramsName_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QString>("line");
    // A null category is what some of Qt's own warnings carry.
    for (const bool started : {false, true}) {
        const char* when = started ? "while running" : "held while starting";
        // The phase is part of the row's name, which keeps the names of the two rounds apart.
        QTest::addRow("no category, %s", when)
            << started << QByteArray() << "SomeProgram: QSomething: went wrong\n";
        // Qt's default category is left out of the line, as if there were none; the row after this
        // one expects its category between the program's name and the message.
        QTest::addRow("the default category, %s", when)
            << started << QByteArray("default") << "SomeProgram: QSomething: went wrong\n";
        QTest::addRow("a category of its own, %s", when)
            << started << QByteArray("qt.qpa.xcb")
            << "SomeProgram: qt.qpa.xcb: QSomething: went wrong\n";
    }
}

void TestFatalErrorGuard::qtsMessagesStartWithTheProgramsName() {
    QFETCH(bool, started);
    QFETCH(QByteArray, category);
    QFETCH(QString, line);
    const Ending ending = inChildProcess([&] {
        // Qt's own printing, as the program has it, not the test's.
        qInstallMessageHandler(nullptr);
        // A pattern set in the environment of whoever runs the tests would change the layout of
        // Qt's messages, and with it the expected line.
        qunsetenv("QT_MESSAGE_PATTERN");
        FatalErrorGuard guard;
        // In the rows that skip started(), the held warning must still be printed by the time the
        // child ends.
        if (started) {
            guard.started();
        }
        // Built by hand because qWarning() can't be given a category. constData() of a null
        // QByteArray points to an empty string, not to null, so the null category has to be passed
        // separately.
        QMessageLogger(nullptr, 0, nullptr, category.isNull() ? nullptr : category.constData())
            .warning("QSomething: went wrong");
    });
    QCOMPARE(ending.status, 0);
    QCOMPARE(QString::fromUtf8(ending.standardError), line);
}

QUORVEL_TEST_MAIN(TestFatalErrorGuard)
#include "tst_fatal_error_guard.moc"
