// What the program checks and sets up around its run: the command line, a display to show
// on, and a guard that turns Qt's fatal errors into one line and a clean exit.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace startup {

// What the command line asks for. The program takes no arguments of its own
// beyond --help and --version; Qt's standard options (-platform, -style,
// -reverse and so on) are accepted and left in place for Qt.
struct CommandLine {
    // Set when the program stops here: 0 after --help or --version, 2 for an
    // option it does not know or an argument it does not take.
    std::optional<int> exitStatus;
    QString output;  // for standard output
    QString error;   // for standard error
};

// Reads the arguments, the program's name first. Needs no application object.
CommandLine parseCommandLine(const QStringList& arguments);

// Parses argv and prints what it asks for; returns the exit status when the
// program is to stop before starting. Call it before anything needs a display.
std::optional<int> handleCommandLine(int argc, char** argv);

// Whether the platform can show windows: a display is named, or a platform
// plugin is chosen. Checked before the application object exists, since
// without one Qt's X11 plugin aborts the process.
bool hasDisplay(int argc, char** argv);

// While one exists, a fatal error from Qt (a display that cannot be opened,
// no usable platform plugin, a lost display connection) prints one line and
// ends the process with status 1 instead of aborting with a core dump.
class FatalErrorGuard {
  public:
    FatalErrorGuard();
    ~FatalErrorGuard();
    FatalErrorGuard(const FatalErrorGuard&) = delete;
    FatalErrorGuard& operator=(const FatalErrorGuard&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace startup
