// What the program checks and sets up around its run: a display to show on, and a guard
// that turns Qt's fatal errors into one line and a clean exit.
#pragma once

#include <QtGlobal>

namespace startup {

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
