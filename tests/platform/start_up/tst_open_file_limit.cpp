// The soft limit on open files is raised as far as it may go, and a limit too low is told.
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

#include "child_process.h"
#include "platform/start_up/open_file_limit.h"
#include "quorvel_test_main.h"

// Sets a row's limits in a child process, calls open_file_limit::ensure() there and compares the
// soft limit it leaves and the reason it returns. The child writes both to standard error as
// "limit|reason", and inChildProcess() hands that text back with the exit status. By the rows, the
// soft limit goes up to 1024 or the hard limit, whichever is lower, is not brought down, and a
// reason comes back when the result is below 64.
class TestOpenFileLimit : public QObject {
    Q_OBJECT

  private slots:
    void softLimitIsRaised_data();
    void softLimitIsRaised();
};

// Limits are set in a child process, since a hard limit once lowered cannot
// be raised again. select() watches descriptors below 1024 (FD_SETSIZE).
void TestOpenFileLimit::softLimitIsRaised_data() {
    QTest::addColumn<qulonglong>("soft");
    QTest::addColumn<qulonglong>("hard");
    QTest::addColumn<qulonglong>("raisedTo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("to select()'s bound") << 16ull << 4096ull << 1024ull << QString();
    QTest::newRow("to the hard limit") << 16ull << 200ull << 200ull << QString();
    QTest::newRow("just enough") << 16ull << 64ull << 64ull << QString();
    // 100 files would do, as 64 are needed, yet the limit still goes up to the hard one: the lower
    // of 1024 and 200.
    QTest::newRow("already enough") << 100ull << 200ull << 200ull << QString();
    QTest::newRow("never lowered") << 2000ull << 4096ull << 2000ull << QString();
    QTest::newRow("the hard limit too low")
        << 8ull << 32ull << 32ull
        << "only 32 files may be open at once (ulimit -n), and it needs 64";
    QTest::newRow("one short") << 63ull << 63ull << 63ull
                               << "only 63 files may be open at once (ulimit -n), and it needs 64";
}

void TestOpenFileLimit::softLimitIsRaised() {
    QFETCH(qulonglong, soft);
    QFETCH(qulonglong, hard);
    QFETCH(qulonglong, raisedTo);
    QFETCH(QString, reason);
    rlimit now{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &now) == 0);
    // Raising a hard limit takes privileges, so the child could not set this row's. RLIM_INFINITY
    // is no count and is tested apart.
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < hard) {
        QSKIP("the hard limit on open files is below this row's");
    }
    const Ending ending = inChildProcess([soft, hard] {
        const rlimit set{rlim_t(soft), rlim_t(hard)};
        if (setrlimit(RLIMIT_NOFILE, &set) != 0) {
            std::fputs("setrlimit failed", stderr);
            return;
        }
        const QString said = open_file_limit::ensure();
        rlimit after{};
        getrlimit(RLIMIT_NOFILE, &after);
        std::fprintf(stderr, "%llu|%s", static_cast<unsigned long long>(after.rlim_cur),
                     qPrintable(said));
    });
    QCOMPARE(ending.status, 0);
    QCOMPARE(QString::fromUtf8(ending.standardError),
             QStringLiteral("%1|%2").arg(raisedTo).arg(reason));
}

QUORVEL_TEST_MAIN(TestOpenFileLimit)
#include "tst_open_file_limit.moc"
