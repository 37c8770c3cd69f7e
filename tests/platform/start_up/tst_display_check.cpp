// Whether a display is there to show windows on, from the environment and the caller.
#include <QTest>

#include "platform/start_up/display_check.h"
#include "quorvel_test_main.h"

// Tries display_check::hasDisplay under different settings of the three environment variables that
// name a display or a Qt platform, and of the flag its caller passes. A row gives the variables'
// values; the test saves the old ones, sets the row's, asks once and puts the saved ones back
// before it compares.
class TestDisplayCheck : public QObject {
    Q_OBJECT

  private slots:
    void hasDisplay_data();
    void hasDisplay();
};

void TestDisplayCheck::hasDisplay_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("onCommandLine");
    QTest::addColumn<bool>("expected");
    // A null QByteArray stands for a variable that isn't set, whereas QByteArray("") is set but
    // empty; the test tells them apart with isNull(). Both must count as no display.
    const QByteArray unset;
    QTest::newRow("nothing") << unset << unset << unset << false << false;
    QTest::newRow("all three set but empty")
        << QByteArray("") << QByteArray("") << QByteArray("") << false << false;
    QTest::newRow("X11") << QByteArray(":0") << unset << unset << false << true;
    QTest::newRow("Wayland") << unset << QByteArray("wayland-0") << unset << false << true;
    QTest::newRow("platform chosen") << unset << unset << QByteArray("offscreen") << false << true;
    QTest::newRow("chosen on the command line") << unset << unset << unset << true << true;
}

void TestDisplayCheck::hasDisplay() {
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(bool, onCommandLine);
    QFETCH(bool, expected);

    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    // In the same order as the names above, since the loops pair them by index.
    const QByteArray values[] = {display, wayland, platform};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = qgetenv(names[i]);
        if (values[i].isNull()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], values[i]);
        }
    }
    // Kept for later, as a failing QCOMPARE returns from the method at once and would skip the
    // loop that puts the variables back.
    const bool found = display_check::hasDisplay(onCommandLine);
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], saved[i]);
    }
    QCOMPARE(found, expected);
}

QUORVEL_TEST_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
