// The program entry: the start-up checks, the application object, the two windows, the event loop.
#include <cstdio>

#include "platform/display_check.h"
#include "platform/open_file_limit.h"
#include "platform/quorvel_application.h"
#include "platform/scale_factor.h"
#include "platform/session_bus.h"
#include "ui/U_About.h"
#include "ui/U_XQuorvel.h"
#include "ui/command_line.h"
#include "ui/startup.h"

namespace {

int refuseToStart(const QString& reason) {
    std::fprintf(stderr, "XQuorvel: cannot start: %s\n", qPrintable(reason));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const command_line::CommandLine commandLine = command_line::read(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    if (!display_check::hasDisplay(commandLine.choosesDisplay)) {
        std::fputs(
            "XQuorvel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set\n",
            stderr);
        return 1;
    }
    if (const QString tooFew = open_file_limit::ensure(); !tooFew.isEmpty()) {
        return refuseToStart(tooFew);
    }
    if (const QString ignored = scale_factor::dropUnusable(); !ignored.isEmpty()) {
        std::fprintf(stderr, "XQuorvel: %s\n", qPrintable(ignored));
    }
    session_bus::useOnlyTheUsers();

    startup::FatalErrorGuard guard;
    QuorvelApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    application.createForm(Form1);
    application.createForm(AboutBox);
    guard.started();
    return application.run();
}
