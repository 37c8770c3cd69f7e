// Owns the settings portal's name on the session bus and answers nothing sent to it, the way a
// portal stuck on its back ends would; it ends by itself.
// Usage: silent_portal [SECONDS]   (default 120); prints "ready" once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

// Takes every call to any path and never replies.
class SwallowEverything : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 120;
    QDBusConnection bus = QDBusConnection::sessionBus();
    SwallowEverything swallow;
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QStringLiteral("/"), &swallow, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "silent_portal: could not own the portal's name\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
    return application.exec();
}
