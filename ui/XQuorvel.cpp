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
#include "ui/layout_font.h"

namespace {

// The desktop's appearance as known before the application object: its text
// size grows the layout through the scale factor Qt reads as it starts.
desktop_appearance::AtStart readDesktop(int argc, char** argv) {
    desktop_appearance::AtStart desktop = desktop_appearance::readAtStart(argc, argv);
    scale_factor::multiply(text_scale::growth(desktop.appearance()));
    return desktop;
}

// What the application takes from the desktop before the windows exist: a
// focus that shows in any theme, the desktop's appearance followed from now
// on, and the id that docks and compositors match its windows by.
void joinTheDesktop(Application& application, const desktop_appearance::AtStart& desktop) {
    visible_focus::install(application);
    desktop_appearance::follow(application, desktop);
    application.setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
}

// Once the event loop is done: at once on Wayland, within a bound elsewhere.
int endWith(int status) {
    end_without_teardown::onWayland(status);
    teardown_limit::start(status);
    return status;
}

}  // namespace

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
    if (!start_up::report(start_up::check(commandLine.windows))) {
        return 1;
    }
    const desktop_appearance::AtStart desktop = readDesktop(argc, argv);
    // Loaded while the application object starts, with the layouts' family found in it.
    FontConfigurationLoad fontConfiguration(layoutFamilies());
    FatalErrorGuard guard;
    Application application(argc, argv);
    joinTheDesktop(application, desktop);
    const InputMethodFallback inputMethodFallback;
    fontConfiguration.wait();
    useLayoutFont(fontConfiguration.firstInstalled());
    application.createForm(Form1, collation_locale::fromEnvironment());
    application.createForm(AboutBox);
    guard.started(x11_connection::broken);
    return endWith(application.run());
}
