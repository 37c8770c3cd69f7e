// The program's command line: --help, --version and Qt's own options.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/start_up/start_up.h"

namespace command_line {

// The program's name, which it gives Qt as the application's name before
// anything else: its messages on standard error start with it.
inline constexpr char ProgramName[] = "XQuorvel";

// What the command line asks for. The program takes no arguments of its own
// beyond --help and --version; Qt's standard options (-platform, -style,
// -reverse and so on) are accepted and left in place for Qt.
struct CommandLine {
    // Set when the program stops here: 0 after --help or --version, 2 for an
    // option it does not know or an argument it does not take.
    std::optional<int> exitStatus;
    QString output;  // for standard output
    QString error;   // for standard error
    // Where -platform and -display send the windows, for the start-up checks.
    start_up::DisplayChoice windows = {};
};

// Reads the arguments, the program's name first. Needs no application object.
CommandLine parse(const QStringList& arguments);

// Parses argv and prints what it asks for. Call it before anything needs a display.
CommandLine read(int argc, char** argv);

}  // namespace command_line
