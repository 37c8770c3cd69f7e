// A teardown that hangs still ends the process, with the status it was
// given; one that finishes ends as it would have.
#include <QTest>

#include <unistd.h>

#include "child_process.h"
#include "platform/process/teardown_limit.h"
#include "quorvel_test_main.h"

using namespace std::chrono_literals;

class TestTeardownLimit : public QObject {
    Q_OBJECT

  private slots:
    void endsWithinTheLimit_data();
    void endsWithinTheLimit();
};

void TestTeardownLimit::endsWithinTheLimit_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("hangs");
    QTest::addColumn<int>("endedWith");
    // A hung child would be ended by SIGALRM after 20 s (status 142).
    QTest::newRow("hung, after a clean run") << 0 << true << 0;
    QTest::newRow("hung, after a failed run") << 3 << true << 3;
    QTest::newRow("finished: its own end") << 3 << false << 5;
}

void TestTeardownLimit::endsWithinTheLimit() {
    QFETCH(int, status);
    QFETCH(bool, hangs);
    QFETCH(int, endedWith);
    const Ending ending = inChildProcess([status, hangs] {
        teardown_limit::start(status, hangs ? 100ms : 10s);
        if (hangs) {
            for (;;) {
                pause();
            }
        }
        // _exit, as the child of a test's process with Qt's threads in it
        // cannot run exit()'s leak check soundly; the real program's
        // ordinary exit, the limit running, is every end-to-end test's.
        _exit(5);
    });
    QCOMPARE(ending.status, endedWith);
    QCOMPARE(ending.standardError, QByteArray());
}

QUORVEL_TEST_MAIN(TestTeardownLimit)
#include "tst_teardown_limit.moc"
