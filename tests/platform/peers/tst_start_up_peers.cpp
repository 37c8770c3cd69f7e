// The start-up peers asked together: which are dropped, what is said, and
// that silent ones cost one wait between them, not one each.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/peers/start_up_peers.h"
#include "quorvel_test_main.h"

namespace {

using namespace std::chrono_literals;

// What the test is patient for; a peer that answers does so in far less.
constexpr std::chrono::milliseconds Within = 1000ms;

// A socket that takes connections, as a peer does, and either never says a
// word or answers each one with a byte; or, as a bus does, answers the
// first line it is sent with one of its own and then stays silent, answers
// what follows, or refuses.
class Peer {
  public:
    enum class Kind { None, Silent, Live, SilentOnceIn, LiveOnceIn, Refusing };

    // A Unix socket at `path`.
    Peer(Kind kind, const QByteArray& path) : kind_(kind) {
        if (kind == Kind::None) {
            return;
        }
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 8) == 0;
        serve();
    }
    // TCP on 127.0.0.1, at the first free port of X display numbers 150 on.
    explicit Peer(Kind kind) : kind_(kind) {
        if (kind == Kind::None) {
            return;
        }
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (display_ = 150; display_ < 250 && !listening_; ++display_) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + display_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                         listen(fd_, 8) == 0;
        }
        --display_;
        serve();
    }
    ~Peer() {
        stop_ = true;
        if (server_.joinable()) {
            server_.join();
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool listening() const { return kind_ == Kind::None || listening_; }
    int display() const { return display_; }

  private:
    void serve() {
        if (kind_ == Kind::Silent || !listening_) {
            return;  // a silent peer's connections wait in the backlog
        }
        server_ = std::thread([this] {
            std::vector<int> held;
            while (!stop_) {
                pollfd watched{fd_, POLLIN, 0};
                if (poll(&watched, 1, 50) == 1) {
                    const int connection = accept(fd_, nullptr, nullptr);
                    if (connection >= 0 && converse(connection)) {
                        held.push_back(connection);
                    } else if (connection >= 0) {
                        close(connection);
                    }
                }
            }
            for (const int connection : held) {
                close(connection);
            }
        });
    }

    // Waits up to a second for what the client sends next.
    bool heard(int connection) const {
        pollfd watched{connection, POLLIN, 0};
        char bytes[512];
        return poll(&watched, 1, 1000) == 1 && read(connection, bytes, sizeof bytes) > 0;
    }

    // Answers one connection; true when it is to be held open, unanswered.
    bool converse(int connection) const {
        const auto say = [connection](const char* text) {
            [[maybe_unused]] const auto sent = write(connection, text, std::strlen(text));
        };
        switch (kind_) {
            case Kind::Live:
                say("x");
                return false;
            case Kind::Refusing:
                if (heard(connection)) {
                    say("REJECTED EXTERNAL\r\n");
                }
                return false;
            case Kind::SilentOnceIn:
            case Kind::LiveOnceIn:
                if (!heard(connection)) {
                    return false;
                }
                say("OK 0123456789abcdef0123456789abcdef\r\n");
                if (kind_ == Kind::SilentOnceIn) {
                    return true;
                }
                if (heard(connection)) {
                    say("x");
                }
                return false;
            case Kind::None:
            case Kind::Silent:
                break;
        }
        return false;
    }

    Kind kind_;
    int fd_ = -1;
    int display_ = 0;
    bool listening_ = false;
    std::atomic<bool> stop_ = false;
    std::thread server_;
};

// Sets an environment variable for the length of a test, then puts it back.
class Setting {
  public:
    Setting(const char* name, const QByteArray& value) : name_(name), saved_(qgetenv(name)) {
        set(value);
    }
    ~Setting() { set(saved_); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

  private:
    void set(const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name_);
        } else {
            qputenv(name_, value);
        }
    }
    const char* name_;
    QByteArray saved_;
};

}  // namespace

Q_DECLARE_METATYPE(Peer::Kind)

class TestStartUpPeers : public QObject {
    Q_OBJECT

  private slots:
    void check_data();
    void check();
};

void TestStartUpPeers::check_data() {
    QTest::addColumn<Peer::Kind>("manager");
    QTest::addColumn<Peer::Kind>("bus");
    QTest::addColumn<Peer::Kind>("display");
    // A second address in the bus's list, tried after the first.
    QTest::addColumn<Peer::Kind>("busAfter");
    // The display named on the command line rather than in DISPLAY, and the
    // platform chosen there (null: none, QT_QPA_PLATFORM's xcb).
    QTest::addColumn<bool>("displayChosen");
    QTest::addColumn<QByteArray>("platform");
    using enum Peer::Kind;
    const QByteArray none;
    QTest::newRow("none of them") << None << None << None << None << false << none;
    QTest::newRow("all answer") << Live << Live << Live << None << false << none;
    QTest::newRow("a silent manager beside a live bus")
        << Silent << Live << Live << None << false << none;
    QTest::newRow("a live manager beside a silent bus")
        << Live << Silent << None << None << false << none;
    QTest::newRow("manager and bus silent") << Silent << Silent << Live << None << false << none;
    QTest::newRow("all silent") << Silent << Silent << Silent << None << false << none;
    QTest::newRow("a silent bus, then a live one")
        << None << Silent << None << Live << false << none;
    QTest::newRow("a live bus, then a silent one")
        << None << Live << None << Silent << false << none;
    QTest::newRow("two silent buses") << None << Silent << None << Silent << false << none;
    QTest::newRow("a silent display chosen on the command line")
        << None << None << Silent << None << true << none;
    QTest::newRow("a live display chosen on the command line")
        << None << None << Live << None << true << none;
    // Qt will not connect to the X display, so nor does the check.
    QTest::newRow("another platform chosen, a silent display set")
        << None << None << Silent << None << false << QByteArray("offscreen");
    // Buses that let the program in before they serve it.
    QTest::newRow("a bus silent once it let the program in")
        << Live << SilentOnceIn << Live << None << false << none;
    QTest::newRow("a bus that answers once it let the program in")
        << Live << LiveOnceIn << Live << None << false << none;
    QTest::newRow("a bus that refuses the program")
        << Live << Refusing << Live << None << false << none;
}

void TestStartUpPeers::check() {
    QFETCH(Peer::Kind, manager);
    QFETCH(Peer::Kind, bus);
    QFETCH(Peer::Kind, display);
    QFETCH(Peer::Kind, busAfter);
    QFETCH(bool, displayChosen);
    QFETCH(QByteArray, platform);
    using enum Peer::Kind;
    const Peer::Kind asked = platform.isNull() || platform.startsWith("xcb") ? display : None;
    const QTemporaryDir folder;
    const QByteArray managerPath = QFile::encodeName(folder.filePath("manager"));
    const QByteArray busPath = QFile::encodeName(folder.filePath("bus"));
    const QByteArray busAfterPath = QFile::encodeName(folder.filePath("bus-after"));
    const Peer managerPeer(manager, managerPath);
    const Peer busPeer(bus, busPath);
    const Peer busAfterPeer(busAfter, busAfterPath);
    const Peer displayPeer(display);
    QVERIFY(managerPeer.listening() && busPeer.listening() && busAfterPeer.listening() &&
            displayPeer.listening());
    // libdbus takes the first address of the list that answers; a bus that
    // answers at all, even with a refusal, is left to it.
    const auto answers = [](Peer::Kind kind) {
        return kind == Live || kind == LiveOnceIn || kind == Refusing;
    };
    const auto silent = [](Peer::Kind kind) { return kind == Silent || kind == SilentOnceIn; };
    const bool busLive = answers(bus) || answers(busAfter);
    const bool busSilent = !busLive && (silent(bus) || silent(busAfter));

    // A second address that nothing listens on changes nothing.
    const QByteArray managerAddress =
        "local/quorvel:" + managerPath + ",unix/quorvel:" + managerPath + ".none";
    const QByteArray busAddress =
        "unix:path=" + busPath + (busAfter == None ? "" : ";unix:path=" + busAfterPath);
    const Setting managerSetting("SESSION_MANAGER",
                                 manager == None ? QByteArray() : managerAddress);
    const Setting busSetting("DBUS_SESSION_BUS_ADDRESS", bus == None ? QByteArray() : busAddress);
    const QByteArray displayName = "127.0.0.1:" + QByteArray::number(displayPeer.display());
    const Setting displaySetting("DISPLAY",
                                 display == None || displayChosen ? QByteArray() : displayName);
    const Setting platformSetting("QT_QPA_PLATFORM", "xcb");
    const Setting wayland("WAYLAND_DISPLAY", QByteArray());

    QElapsedTimer clock;
    clock.start();
    const start_up_peers::Outcome outcome =
        start_up_peers::check(platform.isNull() ? std::nullopt : std::optional(platform),
                              displayChosen ? std::optional(displayName) : std::nullopt, Within);
    const auto took = std::chrono::milliseconds(clock.elapsed());

    // The display chosen is the one DISPLAY names from then on.
    if (displayChosen) {
        QCOMPARE(qgetenv("DISPLAY"), displayName);
    }
    if (asked == Silent) {
        QCOMPARE(outcome.refusal, QString::fromLatin1("the X display " + displayName +
                                                      " took the connection but did not answer "
                                                      "within 1 s"));
        // Nothing changed for the peers it will not run with.
        QVERIFY(outcome.warnings.isEmpty());
        QCOMPARE(qgetenv("SESSION_MANAGER"), manager == None ? QByteArray() : managerAddress);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), bus == None ? QByteArray() : busAddress);
    } else {
        QVERIFY2(outcome.refusal.isEmpty(), qPrintable(outcome.refusal));
        QStringList warnings;
        if (manager == Silent) {
            warnings << QString::fromLatin1(
                "the session manager (SESSION_MANAGER=" + managerAddress +
                ") did not answer within 1 s; going on without session management");
        }
        if (busSilent) {
            warnings << QString::fromLatin1("the session bus (" + busAddress +
                                            ") did not answer within 1 s; going on without it");
        }
        QCOMPARE(outcome.warnings, warnings);
        QCOMPARE(qgetenv("SESSION_MANAGER"), manager == Live ? managerAddress : QByteArray());
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), busLive     ? busAddress
                                                      : busSilent ? QByteArray("disabled:")
                                                                  : QByteArray());
    }
    const bool anySilent = manager == Silent || silent(bus) || silent(busAfter) || asked == Silent;
    // Silent peers share one wait (two or three would take 2 s or 3 s one
    // after another), and live ones do not wait for it.
    QVERIFY2(took < (anySilent ? Within * 9 / 5 : Within / 2),
             qPrintable(QString::number(took.count()) + " ms"));
    QVERIFY2(!anySilent || took >= Within - 10ms,
             qPrintable(QString::number(took.count()) + " ms"));
}

QUORVEL_TEST_MAIN(TestStartUpPeers)
#include "tst_start_up_peers.moc"
