// Reads the command line with Qt's parser, knowing Qt's own options.
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/process/program_message.h"

namespace command_line {
namespace {

// Qt's own options (QGuiApplication's, QApplication's and the X11 plugin's),
// which Qt takes out of argv itself.
struct QtOption {
    const char* name;
    enum { Flag, Value, JoinableValue } kind;
};
constexpr QtOption qtOptions[] = {
    {"platform", QtOption::Value},
    {"display", QtOption::Value},
    {"platformpluginpath", QtOption::Value},
    {"platformtheme", QtOption::Value},
    {"plugin", QtOption::Value},
    {"qwindowgeometry", QtOption::Value},
    {"qwindowicon", QtOption::Value},
    {"qwindowtitle", QtOption::Value},
    {"session", QtOption::Value},
    {"geometry", QtOption::Value},
    {"title", QtOption::Value},
    {"icon", QtOption::Value},
    {"name", QtOption::Value},
    {"visual", QtOption::Value},
    // The only ones Qt also reads joined to their value (-style=fusion).
    {"style", QtOption::JoinableValue},
    {"stylesheet", QtOption::JoinableValue},
    {"qmljsdebugger", QtOption::JoinableValue},
    {"reverse", QtOption::Flag},
    {"widgetcount", QtOption::Flag},
    {"testability", QtOption::Flag},
    {"nograb", QtOption::Flag},
    {"dograb", QtOption::Flag},
};

// %1 is the program's name.
constexpr char helpText[] =
    "Usage: %1 [Qt options]\n"
    "Shows every way to make X = 9 op 3 op 2 op 1 a whole number.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays this help and exits.\n"
    "  -v, --version  Displays the program's version and exits.\n"
    "\n"
    "Qt's standard options, such as -platform NAME, -style NAME and -reverse,\n"
    "are passed on to Qt; %1(6) lists them.\n";

CommandLine refuse(const QString& problem) {
    return {
        2, QString(),
        program_message::line(problem) + QStringLiteral("Try '%1 --help' for more information.\n")
                                             .arg(QLatin1String(ProgramName))};
}

}  // namespace

CommandLine parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform), so every option is
    // read as a word, with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& option : qtOptions) {
        const QString name = QString::fromLatin1(option.name);
        parser.addOption(option.kind == QtOption::Flag
                             ? QCommandLineOption(name)
                             : QCommandLineOption(name, QString(), QStringLiteral("value")));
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
        for (const QtOption& option : qtOptions) {
            if (option.kind == QtOption::Value && name == QLatin1String(option.name)) {
                return refuse(QStringLiteral("Qt takes the value of -%1 as the next argument: "
                                             "-%1 VALUE.")
                                  .arg(name));
            }
        }
    }
    if (parser.isSet(help)) {
        return {0, QString::fromLatin1(helpText).arg(QLatin1String(ProgramName)), QString()};
    }
    if (parser.isSet(version)) {
        return {0,
                QStringLiteral("%1 %2\n").arg(QLatin1String(ProgramName),
                                              QLatin1String(QUORVEL_VERSION)),
                QString()};
    }
    // Where the windows go, so that no display need be set: the last value
    // of each option, as Qt takes it.
    CommandLine commandLine;
    const auto chosen = [&parser](const char* name) -> std::optional<QByteArray> {
        const QString option = QString::fromLatin1(name);
        if (!parser.isSet(option)) {
            return std::nullopt;
        }
        return parser.value(option).toLocal8Bit();
    };
    commandLine.windows = {chosen("platform"), chosen("display")};
    return commandLine;
}

CommandLine read(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    CommandLine commandLine = parse(arguments);
    std::fputs(qPrintable(commandLine.error), stderr);
    // Help or a version that never reached its reader (a full disk, a closed
    // standard output) is a failure, not a success.
    errno = 0;
    if (!commandLine.output.isEmpty() &&
        (std::fputs(qPrintable(commandLine.output), stdout) < 0 || std::fflush(stdout) != 0)) {
        program_message::print(QStringLiteral("could not write to standard output: ") +
                               QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO)));
        commandLine.exitStatus = 1;
    }
    return commandLine;
}

}  // namespace command_line
