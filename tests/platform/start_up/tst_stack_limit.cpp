// The soft stack limit is raised to the minimum where the hard one allows, threads get as much, and
// a limit too low is told.
#include <QTest>

#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <thread>

#include "child_process.h"
#include "platform/start_up/stack_limit.h"
#include "quorvel_test_main.h"

namespace {

// The stack a thread started now is given, in KiB.
unsigned long long newThreadStackKiB() {
    std::size_t size = 0;
    std::thread([&size] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
        }
    }).join();
    return size / 1024;
}

}  // namespace

class TestStackLimit : public QObject {
    Q_OBJECT

  private slots:
    void softLimitIsRaised_data();
    void softLimitIsRaised();
};

// Limits are set in a child process, since a hard limit once lowered cannot
// be raised again. The C library sizes new threads' stacks from the limit a
// process starts with; a child of this test started under 8 MiB or more, so
// each row first sets the size a process started under its soft limit has.
void TestStackLimit::softLimitIsRaised_data() {
    QTest::addColumn<qulonglong>("soft");
    QTest::addColumn<qulonglong>("hard");
    QTest::addColumn<qulonglong>("raisedTo");
    QTest::addColumn<qulonglong>("threadStack");
    QTest::addColumn<QString>("reason");
    QTest::newRow("to the minimum") << 64ull << 8192ull << 512ull << 512ull << QString();
    QTest::newRow("to a hard limit of exactly the minimum")
        << 64ull << 512ull << 512ull << 512ull << QString();
    QTest::newRow("exactly the minimum") << 512ull << 512ull << 512ull << 512ull << QString();
    QTest::newRow("one short")
        << 511ull << 511ull << 511ull << 511ull
        << "the stack may grow to only 511 KiB (ulimit -s), and it needs 512 KiB";
    QTest::newRow("a hard limit one short")
        << 64ull << 511ull << 64ull << 64ull
        << "the stack may grow to only 64 KiB (ulimit -s), and it needs 512 KiB";
}

void TestStackLimit::softLimitIsRaised() {
    QFETCH(qulonglong, soft);
    QFETCH(qulonglong, hard);
    QFETCH(qulonglong, raisedTo);
    QFETCH(qulonglong, threadStack);
    QFETCH(QString, reason);
    rlimit now{};
    QVERIFY(getrlimit(RLIMIT_STACK, &now) == 0);
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < hard * 1024) {
        QSKIP("the hard stack limit is below this row's");
    }
    const Ending ending = inChildProcess([soft, hard] {
        pthread_attr_t started;
        pthread_attr_init(&started);
        pthread_attr_setstacksize(&started, soft * 1024);
        const rlimit set{rlim_t(soft * 1024), rlim_t(hard * 1024)};
        if (pthread_setattr_default_np(&started) != 0 || setrlimit(RLIMIT_STACK, &set) != 0) {
            std::fputs("could not set the row's limits", stderr);
            return;
        }
        pthread_attr_destroy(&started);
        const QString said = stack_limit::ensure();
        rlimit after{};
        getrlimit(RLIMIT_STACK, &after);
        std::fprintf(stderr, "%llu|%llu|%s", static_cast<unsigned long long>(after.rlim_cur / 1024),
                     newThreadStackKiB(), qPrintable(said));
    });
    QCOMPARE(ending.status, 0);
    QCOMPARE(QString::fromUtf8(ending.standardError),
             QStringLiteral("%1|%2|%3").arg(raisedTo).arg(threadStack).arg(reason));
}

QUORVEL_TEST_MAIN(TestStackLimit)
#include "tst_stack_limit.moc"
