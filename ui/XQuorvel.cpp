// The program entry: the start-up checks, the application object, the two windows, the event loop.
#include <QCoreApplication>

#include "platform/appearance/desktop_settings.h"
#include "platform/appearance/visible_focus.h"
#include "platform/application/application.h"
#include "platform/input/input_method_fallback.h"
#include "platform/peers/start_up_peers.h"
#include "platform/process/fatal_error_guard.h"
#include "platform/process/program_message.h"
#include "platform/process/teardown_limit.h"
#include "platform/start_up/address_space_limit.h"
#include "platform/start_up/display_check.h"
#include "platform/start_up/open_file_limit.h"
#include "platform/start_up/scale_factor.h"
#include "platform/start_up/session_bus.h"
#include "platform/start_up/stack_limit.h"
#include "platform/wayland/wayland_buffers.h"
#include "ui/U_About.h"
#include "ui/U_XQuorvel.h"
#include "ui/collation_locale.h"
#include "ui/command_line.h"

namespace {

int refuseToStart(const QString& reason) {
    program_message::print(QStringLiteral("cannot start: ") + reason);
    return 1;
}

// A warning in one line; nothing when there is none.
void warn(const QString& warning) {
    if (!warning.isEmpty()) {
        program_message::print(warning);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the program file is called, its messages and its windows'
    // class carry this name.
    QCoreApplication::setApplicationName(QLatin1String(command_line::ProgramName));
    // First, before anything recurses deeply (the command line's patterns do).
    if (const QString tooSmall = stack_limit::ensure(); !tooSmall.isEmpty()) {
        return refuseToStart(tooSmall);
    }
    const command_line::CommandLine commandLine = command_line::read(argc, argv);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    if (!display_check::hasDisplay(commandLine.choosesDisplay)) {
        program_message::print(QStringLiteral(
            "needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return 1;
    }
    if (const QString tooFew = open_file_limit::ensure(); !tooFew.isEmpty()) {
        return refuseToStart(tooFew);
    }
    if (const QString tooLittle = address_space_limit::check(); !tooLittle.isEmpty()) {
        return refuseToStart(tooLittle);
    }
    warn(scale_factor::dropUnusable());
    // The desktop's settings files are read once. The text size grows the
    // layout through the scale factor Qt reads when the application starts,
    // the user's own factor checked first; the rest is applied after.
    const desktop_settings::Preferences desktop = desktop_settings::read();
    scale_factor::multiply(desktop_settings::fontScale(desktop.fontPointSize));
    session_bus::useOnlyTheUsers();
    const start_up_peers::Outcome peers = start_up_peers::check(argc, argv);
    if (!peers.refusal.isEmpty()) {
        return refuseToStart(peers.refusal);
    }
    for (const QString& warning : peers.warnings) {
        warn(warning);
    }
    wayland_buffers::drawWithoutEgl();

    FatalErrorGuard guard;
    Application application(argc, argv);
    // Focus that shows in every theme, then the desktop's contrast and
    // cursor preferences; the windows adjust their colours to the result.
    visible_focus::install(application);
    desktop_settings::applyTo(application, desktop);
    application.setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    const InputMethodFallback inputMethodFallback;
    application.createForm(Form1, collation_locale::fromEnvironment());
    application.createForm(AboutBox);
    guard.started();
    const int status = application.run();
    teardown_limit::start(status);
    return status;
}
