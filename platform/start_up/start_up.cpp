// Runs the start-up checks one after the other and gathers what they say.
#include "platform/start_up/start_up.h"

#include "platform/accessibility/registry_check.h"
#include "platform/peers/start_up_peers.h"
#include "platform/process/program_message.h"
#include "platform/start_up/address_space_limit.h"
#include "platform/start_up/display_check.h"
#include "platform/start_up/open_file_limit.h"
#include "platform/start_up/runtime_folder.h"
#include "platform/start_up/scale_factor.h"
#include "platform/start_up/session_bus.h"
#include "platform/start_up/stack_limit.h"
#include "platform/wayland/title_bar.h"
#include "platform/wayland/wayland_buffers.h"

namespace start_up {
namespace {

// Ends the checks with `reason`, keeping the warnings given so far.
Outcome refused(Outcome outcome, const QString& reason) {
    // The parameter is a copy, so the warnings gathered so far travel with the refusal and the
    // caller's own Outcome stays unchanged.
    outcome.refusal = QStringLiteral("cannot start: ") + reason;
    return outcome;
}

void addWarning(Outcome& outcome, const QString& warning) {
    if (!warning.isEmpty()) {
        outcome.warnings << warning;
    }
}

}  // namespace

// Kept apart from check(), which needs the DisplayChoice that reading the command line yields and
// so cannot come this early.
Outcome checkStack() {
    if (const QString tooSmall = stack_limit::ensure(); !tooSmall.isEmpty()) {
        return refused({}, tooSmall);
    }
    return {};
}

Outcome check(const DisplayChoice& choice) {
    Outcome outcome;
    // An option that was given counts as a display even when its value is empty: only whether the
    // optional is set is tested.
    if (!display_check::hasDisplay(choice.platform || choice.display)) {
        outcome.refusal = QStringLiteral(
            "needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set");
        return outcome;
    }
    // The open-file limit comes before the steps that edit environment variables, so a refusal
    // here leaves those variables as the user set them.
    if (const QString tooFew = open_file_limit::ensure(); !tooFew.isEmpty()) {
        return refused(outcome, tooFew);
    }
    if (const QString tooLittle = address_space_limit::check(); !tooLittle.isEmpty()) {
        return refused(outcome, tooLittle);
    }
    addWarning(outcome, scale_factor::dropUnusable());
    addWarning(outcome, runtime_folder::check());
    // Must follow the runtime folder's check, which unsets XDG_RUNTIME_DIR when the folder is
    // unfit. The bus address is built from that variable, or from /run/user and the user's number
    // once it is gone.
    session_bus::useOnlyTheUsers();
    const start_up_peers::Outcome peers = start_up_peers::check(choice.platform, choice.display);
    if (!peers.refusal.isEmpty()) {
        return refused(outcome, peers.refusal);
    }
    for (const QString& warning : peers.warnings) {
        addWarning(outcome, warning);
    }
    // Once the session bus is known to answer: it finds the registry.
    addWarning(outcome, registry_check::dropIfSilent());
    addWarning(outcome, wayland_buffers::drawWithoutEgl());
    // Gives no warning: where the program's title bar cannot be used, Qt's own stays in place.
    title_bar::drawOwn();
    return outcome;
}

bool report(const Outcome& outcome) {
    for (const QString& warning : outcome.warnings) {
        program_message::print(warning);
    }
    if (!outcome.refusal.isEmpty()) {
        program_message::print(outcome.refusal);
    }
    return outcome.refusal.isEmpty();
}

}  // namespace start_up
