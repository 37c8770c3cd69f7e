// The command line, the display check and the guard against Qt's fatal errors.
#include "startup.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

QtMessageHandler previousHandler = nullptr;

void exitOnFatalError(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "XQuorvel: cannot start: %s\n", qPrintable(message));
        std::_Exit(1);
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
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
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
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

FatalErrorGuard::FatalErrorGuard() : previous_(qInstallMessageHandler(exitOnFatalError)) {
    previousHandler = previous_;
}

FatalErrorGuard::~FatalErrorGuard() { qInstallMessageHandler(previous_); }

}  // namespace startup
