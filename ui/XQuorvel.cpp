// The program entry: the start-up checks, the application object, the two windows, the event loop.
#include <QCoreApplication>

#include "platform/appearance/desktop_appearance.h"
#include "platform/appearance/text_scale.h"
#include "platform/appearance/visible_focus.h"
#include "platform/application/application.h"
#include "platform/input/input_method_fallback.h"
#include "platform/process/fatal_error_guard.h"
#include "platform/process/teardown_limit.h"
#include "platform/start_up/font_configuration.h"
#include "platform/start_up/scale_factor.h"
#include "platform/start_up/start_up.h"
#include "platform/wayland/end_without_teardown.h"
#include "platform/x11/x11_connection.h"
#include "ui/U_About.h"
#include "ui/U_XQuorvel.h"
#include "ui/collation_locale.h"
#include "ui/command_line.h"

int main(int argc, char** argv) {
    // Whatever the program file is called, its messages and windows carry this name.
    QCoreApplication::setApplicationName(QLatin1String(command_line::ProgramName));
    // The stack first: reading the command line recurses deeply.
    if (!start_up::report(start_up::checkStack())) {
        return 1;
    }
    const command_line::CommandLine commandLine = command_line::read(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    const start_up::Outcome startUp = start_up::check(commandLine.windows);
    if (!start_up::report(startUp)) {
        return 1;
    }
    // The desktop's text size grows the layout through the scale factor Qt
    // reads as the application starts; the rest of its appearance is followed
    // once the application exists.
    const desktop_appearance::AtStart desktop = desktop_appearance::readAtStart(argc, argv);
    scale_factor::multiply(text_scale::growth(desktop.appearance()));
    // Loaded while the application object starts, and only once nothing
    // stands in the way of starting.
    FontConfigurationLoad fontConfiguration;
    FatalErrorGuard guard;
    Application application(argc, argv);
    // A focus that shows in any theme, then the desktop's contrast: the windows read both.
    visible_focus::install(application);
    desktop_appearance::follow(application, desktop);
    application.setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    const InputMethodFallback inputMethodFallback;
    fontConfiguration.wait();
    application.createForm(Form1, collation_locale::fromEnvironment());
    application.createForm(AboutBox);
    guard.started(x11_connection::broken);
    const int status = application.run();
    end_without_teardown::onWayland(status);
    teardown_limit::start(status);
    return status;
}
