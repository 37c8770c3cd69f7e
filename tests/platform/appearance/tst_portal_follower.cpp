// The settings portal followed on a bus of the test's own, through stand-in portals that start,
// speak, end and start again while the follower runs.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "platform/appearance/portal_follower.h"
#include "platform/appearance/portal_reply.h"
#include "quorvel_test_main.h"
#include "settings_description.h"

namespace {

const QString Appearance = QStringLiteral("org.freedesktop.appearance");

// A settings portal on a connection of its own: answers ReadAll with its
// colour scheme, and says when it changes.
class StandInPortal : public QDBusVirtualObject {
  public:
    StandInPortal(const QString& address, const QString& name, uint scheme)
        : name_(name), scheme_(scheme), bus_(QDBusConnection::connectToBus(address, name)) {}
    ~StandInPortal() override { stop(); }

    bool start() {
        return bus_.isConnected() && bus_.registerVirtualObject(portal_reply::Path, this) &&
               bus_.registerService(portal_reply::Service);
    }
    // Its connection closed, as when the process ends: the bus frees the name.
    void stop() {
        if (bus_.isConnected()) {
            bus_.unregisterObject(portal_reply::Path);
            QDBusConnection::disconnectFromBus(name_);
        }
    }

    // Returns once the bus has passed the signal on: a call after it on the
    // same connection is answered only then.
    void changeScheme(uint scheme) {
        scheme_ = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(
            portal_reply::Path, portal_reply::Interface, QStringLiteral("SettingChanged"));
        signal << Appearance << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        bus_.send(signal);
        bus_.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("ReadAll")) {
            return false;
        }
        portal_values::Namespaces values;
        values[Appearance].insert(QStringLiteral("color-scheme"), scheme_);
        connection.send(message.createReply(QVariant::fromValue(values)));
        return true;
    }

  private:
    QString name_;
    uint scheme_;
    QDBusConnection bus_;
};

// The portal's color-scheme: 1 prefers dark, 2 light.
constexpr uint Dark = 1;
constexpr uint Light = 2;

}  // namespace

class TestPortalFollower : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void portalStartedLater();
    void portalRestarted();
    void othersSignalsIgnored();

  private:
    std::unique_ptr<StandInPortal> portal(const QString& name, uint scheme);
    QString said(const QSignalSpy& spy) const {
        return describe(spy.last().constFirst().value<appearance::Settings>());
    }

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> bus_;
};

// A bus of the test's own that starts no service by activation, so that
// nothing but the stand-ins can own the portal's name.
void TestPortalFollower::initTestCase() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        QSKIP("no dbus-daemon (package dbus-daemon)");
    }
    QVERIFY(folder_.isValid());
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<policy context=\"default\"><allow send_destination=\"*\"/>"
                              "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                              "</busconfig>")
                   .arg(folder_.path())
                   .toUtf8());
    file.close();
    daemon_.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    QVERIFY(daemon_.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(daemon_.canReadLine(), 10000);
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address_, QStringLiteral("follower")));
    QVERIFY(bus_->isConnected());
    qRegisterMetaType<appearance::Settings>();
    portal_reply::registerTypes();
}

void TestPortalFollower::cleanupTestCase() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("follower"));
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        QVERIFY(daemon_.waitForFinished(10000));
    }
}

std::unique_ptr<StandInPortal> TestPortalFollower::portal(const QString& name, uint scheme) {
    auto standIn = std::make_unique<StandInPortal>(address_, name, scheme);
    return standIn->start() ? std::move(standIn) : nullptr;
}

// No portal when the follower starts: it waits for none, and reads the
// one that comes later, then follows its changes.
void TestPortalFollower::portalStartedLater() {
    portal_follower::PortalFollower follower(*bus_, nullptr);
    QSignalSpy changes(&follower, &portal_follower::PortalFollower::settingsChanged);
    QTest::qWait(200);
    QCOMPARE(changes.size(), 0);
    const auto late = portal(QStringLiteral("late"), Dark);
    QVERIFY(late);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme dark"));
    late->changeScheme(Light);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme light"));
}

// A portal that ends says nothing more; the one started after it is read
// afresh and its changes, from another connection, are followed.
void TestPortalFollower::portalRestarted() {
    auto first = portal(QStringLiteral("first"), Dark);
    QVERIFY(first);
    portal_follower::PortalFollower follower(*bus_, nullptr);
    QSignalSpy changes(&follower, &portal_follower::PortalFollower::settingsChanged);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme dark"));
    first.reset();
    // Gone, it leaves its values as they were.
    QTest::qWait(200);
    QCOMPARE(changes.size(), 1);
    const auto second = portal(QStringLiteral("second"), Light);
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme light"));
    second->changeScheme(Dark);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 3, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme dark"));
}

// Any client may send SettingChanged; only the portal's own count.
void TestPortalFollower::othersSignalsIgnored() {
    const auto real = portal(QStringLiteral("real"), Light);
    QVERIFY(real);
    portal_follower::PortalFollower follower(*bus_, nullptr);
    QSignalSpy changes(&follower, &portal_follower::PortalFollower::settingsChanged);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
    StandInPortal impostor(address_, QStringLiteral("impostor"), Light);
    impostor.changeScheme(Dark);
    // The portal's own change is sent after the bus passed the impostor's
    // on: once it is followed, the impostor's has been seen and passed over.
    real->changeScheme(Light);
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 5000);
    QCOMPARE(said(changes), QStringLiteral("scheme light"));
}

QUORVEL_TEST_MAIN(TestPortalFollower)
#include "tst_portal_follower.moc"
