// The command line, the checks made before the application object exists,
// and the guard against Qt's fatal errors.
#include "ui/startup.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace startup {
namespace {

// Qt's own options (QGuiApplication's, QApplication's and the X11 plugin's),
// which Qt takes out of argv itself.
constexpr char qtOptionsWithValue[] =
    "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle "
    "session style stylesheet qmljsdebugger display geometry title icon name visual";
constexpr char qtFlags[] = "reverse widgetcount testability nograb dograb";
// The only ones Qt also reads joined to their value (-style=fusion).
constexpr char qtOptionsJoinable[] = "style stylesheet qmljsdebugger";

constexpr char helpText[] =
    "Usage: XQuorvel [Qt options]\n"
    "Shows every way to make X = 9 op 3 op 2 op 1 a whole number.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays this help and exits.\n"
    "  -v, --version  Displays the program's version and exits.\n"
    "\n"
    "Qt's standard options, such as -platform NAME, -style NAME and -reverse,\n"
    "are passed on to Qt; XQuorvel(6) lists them.\n";

CommandLine refuse(const QString& problem) {
    return {
        2, QString(),
        QStringLiteral("XQuorvel: %1\nTry 'XQuorvel --help' for more information.\n").arg(problem)};
}

// A message Qt gave while the program was starting.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool running = false;
QList<HeldMessage> held;

void pass(const HeldMessage& message) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    previousHandler(message.type, context, message.text);
}

// Qt's own words for a failed start end in "Reinstalling the application may
// fix this problem", which misleads: the cause is in the warnings before it.
QString startupFailure(const QString& fatal) {
    if (!fatal.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        return fatal;
    }
    QStringList reasons;
    for (const HeldMessage& message : held) {
        if (message.text.contains(
                QLatin1String("Could not find the Qt platform plugin \"wayland"))) {
            return QStringLiteral(
                "the Wayland platform plugin is missing (install the package qt6-wayland)");
        }
        // "Could not load the Qt platform plugin ... even though it was found"
        // follows the reason it could not.
        if (!message.text.startsWith(QLatin1String("Could not load the Qt platform plugin"))) {
            reasons << message.text.trimmed().remove(QLatin1String(" in \"\""));
        }
    }
    if (reasons.isEmpty()) {
        return QStringLiteral("no display could be opened");
    }
    return reasons.join(QLatin1String("; "));
}

void guardMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        if (running) {
            std::fprintf(stderr, "XQuorvel: stopped by a fatal error: %s\n", qPrintable(text));
        } else {
            std::fprintf(stderr, "XQuorvel: cannot start: %s\n", qPrintable(startupFailure(text)));
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!running) {
        held.append({type, QByteArray(context.category), text});
        return;
    }
    previousHandler(type, context, text);
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A D-Bus address value escapes every byte outside a small safe set as %XX.
QByteArray escapedForDBus(const QByteArray& value) {
    QByteArray escaped;
    for (const char c : value) {
        if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c) != nullptr) {
            escaped += c;
        } else {
            escaped +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        }
    }
    return escaped;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    const QStringList withValue = QString::fromLatin1(qtOptionsWithValue).split(u' ');
    const QStringList joinable = QString::fromLatin1(qtOptionsJoinable).split(u' ');
    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform), so every option is
    // read as a word, with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const QString& name : withValue) {
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    }
    for (const QString& name : QString::fromLatin1(qtFlags).split(u' ')) {
        parser.addOption(QCommandLineOption(name));
    }

    if (!parser.parse(arguments)) {
        return refuse(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    // The parser takes -platform=xcb as well, but Qt would ignore it.
    static const QRegularExpression joined(QStringLiteral("^--?([a-z]+)="));
    for (const QString& argument : arguments.mid(1)) {
        const QString name = joined.match(argument).captured(1);
        if (withValue.contains(name) && !joinable.contains(name)) {
            return refuse(QStringLiteral("Qt takes the value of -%1 as the next argument: "
                                         "-%1 VALUE.")
                              .arg(name));
        }
    }
    if (parser.isSet(help)) {
        return {0, QString::fromLatin1(helpText), QString()};
    }
    if (parser.isSet(version)) {
        return {0, QStringLiteral("XQuorvel " QUORVEL_VERSION "\n"), QString()};
    }
    return {};
}

std::optional<int> handleCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine commandLine = parseCommandLine(arguments);
    std::fputs(qPrintable(commandLine.output), stdout);
    std::fputs(qPrintable(commandLine.error), stderr);
    return commandLine.exitStatus;
}

bool hasDisplay(int argc, char** argv) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-platform", "--platform", "-display", "--display"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

QString ensureOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return {};
    }
    // No higher than select()'s bound: a library that still uses select()
    // cannot watch a descriptor past it.
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, FD_SETSIZE);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < rlim_t(MinimumOpenFiles)) {
        return QStringLiteral("only %1 files may be open at once (ulimit -n), and it needs %2")
            .arg(qulonglong(limit.rlim_cur))
            .arg(MinimumOpenFiles);
    }
    return {};
}

QString dropUnusableScaleFactor() {
    const char* value = std::getenv("QT_SCALE_FACTOR");
    if (value == nullptr || *value == '\0') {
        return {};
    }
    char* end = nullptr;
    const double factor = std::strtod(value, &end);
    if (*end == '\0' && std::isfinite(factor) && factor >= MinimumScaleFactor &&
        factor <= MaximumScaleFactor) {
        return {};
    }
    const QString warning =
        QStringLiteral("ignoring QT_SCALE_FACTOR=%1: not a number from %2 to %3")
            .arg(QString::fromLocal8Bit(value))
            .arg(MinimumScaleFactor)
            .arg(MaximumScaleFactor);
    unsetenv("QT_SCALE_FACTOR");
    return warning;
}

void useOnlyTheUsersSessionBus() {
    if (isSet("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // Where libdbus itself looks first; it would then fall back on starting a bus.
    const QByteArray runtime = isSet("XDG_RUNTIME_DIR")
                                   ? QByteArray(std::getenv("XDG_RUNTIME_DIR"))
                                   : "/run/user/" + QByteArray::number(getuid());
    const QByteArray address = "unix:path=" + escapedForDBus(runtime + "/bus");
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
}

FatalErrorGuard::FatalErrorGuard() {
    running = false;
    held.clear();
    previousHandler = qInstallMessageHandler(guardMessages);
}

FatalErrorGuard::~FatalErrorGuard() {
    started();
    qInstallMessageHandler(previousHandler);
}

void FatalErrorGuard::started() {
    running = true;
    for (const HeldMessage& message : std::exchange(held, {})) {
        pass(message);
    }
}

}  // namespace startup
