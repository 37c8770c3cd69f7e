// The program entry: the application object, the two windows, the event loop.
#include <cstdio>

#include "U_About.h"
#include "U_XQuorvel.h"
#include "quorvel_application.h"
#include "startup.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = startup::handleCommandLine(argc, argv)) {
        return *status;
    }
    if (!startup::hasDisplay(argc, argv)) {
        std::fputs(
            "XQuorvel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set\n",
            stderr);
        return 1;
    }
    startup::FatalErrorGuard guard;
    QuorvelApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    application.createForm(Form1);
    application.createForm(AboutBox);
    return application.run();
}
