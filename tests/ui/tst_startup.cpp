// The checks made before the application object exists.
#include <QTest>

#include "quorvel_test_main.h"
#include "startup.h"

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void displayCheck_data();
    void displayCheck();
};

void TestStartup::displayCheck_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("expected");
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << QStringList()
                             << false;
    QTest::newRow("X11") << QByteArray(":0") << QByteArray() << QByteArray() << QStringList()
                         << true;
    QTest::newRow("Wayland") << QByteArray() << QByteArray("wayland-0") << QByteArray()
                             << QStringList() << true;
    QTest::newRow("platform chosen")
        << QByteArray() << QByteArray() << QByteArray("offscreen") << QStringList() << true;
    QTest::newRow("platform argument") << QByteArray() << QByteArray() << QByteArray()
                                       << QStringList{"-platform", "offscreen"} << true;
    QTest::newRow("other arguments")
        << QByteArray() << QByteArray() << QByteArray() << QStringList{"-style", "fusion"} << false;
}

void TestStartup::displayCheck() {
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, expected);

    const QByteArray saved[] = {qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
                                qgetenv("QT_QPA_PLATFORM")};
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const QByteArray values[] = {display, wayland, platform};
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], values[i]);
    }
    QList<QByteArray> storage{"XQuorvel"};
    for (const QString& argument : arguments) {
        storage << argument.toUtf8();
    }
    QList<char*> argv;
    for (QByteArray& argument : storage) {
        argv << argument.data();
    }
    const bool found = startup::hasDisplay(int(argv.size()), argv.data());
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], saved[i]);
    }
    QCOMPARE(found, expected);
}

QUORVEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
