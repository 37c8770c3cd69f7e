// The session bus address set when none is: the user's socket, escaped as D-Bus addresses are.
#include <QTest>

#include <unistd.h>

#include "platform/start_up/session_bus.h"
#include "quorvel_test_main.h"

// Sets the two variables a row gives, calls session_bus::useOnlyTheUsers() and compares the bus
// address then found in the environment. By the rows, a non-empty address is kept; otherwise the
// socket "bus" in the runtime folder is taken, or the one under /run/user for the user's id when
// that folder is unset or empty. A null QByteArray in a row stands for an unset variable, an empty
// one for a variable set to nothing.
class TestSessionBus : public QObject {
    Q_OBJECT

  private slots:
    void address_data();
    void address();
};

// An address value keeps ASCII letters and digits and - _ / . \ * as they
// are, and writes every other byte as % and two hex digits; unescaped, a
// space, ';', ',' or '=' would end the path or the address early.
void TestSessionBus::address_data() {
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("runtimeDir");
    QTest::addColumn<QByteArray>("address");
    const QByteArray unset;
    // Built from the id of whoever runs the test, so that the row holds for any user.
    const QByteArray usersBus = "unix:path=/run/user/" + QByteArray::number(getuid()) + "/bus";
    QTest::newRow("a bus given is kept")
        << QByteArray("unix:path=/elsewhere/bus") << QByteArray("/run/user/1000")
        << QByteArray("unix:path=/elsewhere/bus");
    QTest::newRow("the runtime folder's socket")
        << unset << QByteArray("/run/user/1000") << QByteArray("unix:path=/run/user/1000/bus");
    QTest::newRow("an empty address counts as none")
        << QByteArray("") << QByteArray("/run/user/1000")
        << QByteArray("unix:path=/run/user/1000/bus");
    QTest::newRow("no runtime folder") << unset << unset << usersBus;
    QTest::newRow("an empty runtime folder") << unset << QByteArray("") << usersBus;
    QTest::newRow("kept as they are")
        << unset << QByteArray("/tmp/Az09-_.\\*") << QByteArray("unix:path=/tmp/Az09-_.\\*/bus");
    QTest::newRow("a space") << unset << QByteArray("/tmp/a b")
                             << QByteArray("unix:path=/tmp/a%20b/bus");
    // The bytes are 0x3b, 0x2c and 0x3d, written with lower-case hex digits; the comparison is
    // exact, so %3B would fail.
    QTest::newRow("what separates addresses and keys")
        << unset << QByteArray("/tmp/x;y,z=w") << QByteArray("unix:path=/tmp/x%3by%2cz%3dw/bus");
    QTest::newRow("a percent sign")
        << unset << QByteArray("/tmp/100%") << QByteArray("unix:path=/tmp/100%25/bus");
    QTest::newRow("UTF-8") << unset << QByteArray("/tmp/\xc3\xa9t\xc3\xa9")
                           << QByteArray("unix:path=/tmp/%c3%a9t%c3%a9/bus");
    QTest::newRow("control characters")
        << unset << QByteArray("/tmp/\x01\x7f") << QByteArray("unix:path=/tmp/%01%7f/bus");
}

void TestSessionBus::address() {
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, runtimeDir);
    QFETCH(QByteArray, address);
    // An unset variable is read as a null array, which set() turns back into an unset one.
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    };
    set("DBUS_SESSION_BUS_ADDRESS", given);
    set("XDG_RUNTIME_DIR", runtimeDir);
    session_bus::useOnlyTheUsers();
    // The result is taken and the caller's variables are put back before the comparison, because a
    // failing QCOMPARE returns at once.
    const QByteArray result = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    set("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    set("XDG_RUNTIME_DIR", savedRuntimeDir);
    QCOMPARE(result, address);
}

QUORVEL_TEST_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
