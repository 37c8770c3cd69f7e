// A guard that turns Qt's fatal errors into one clear line.
#pragma once

#include <QString>
#include <QtGlobal>

namespace startup {

// While one exists, a fatal error from Qt prints one line and ends the
// process with status 1 instead of aborting with a core dump. Until
// started() is called, Qt's warnings are held back: when start-up fails they
// are boiled down into the reason given ("could not connect to display :5",
// a missing Wayland plugin), and once it succeeds they are printed as usual.
class FatalErrorGuard {
  public:
    FatalErrorGuard();
    ~FatalErrorGuard();
    FatalErrorGuard(const FatalErrorGuard&) = delete;
    FatalErrorGuard& operator=(const FatalErrorGuard&) = delete;

    // The windows exist and the event loop is about to run.
    void started();
};

}  // namespace startup
