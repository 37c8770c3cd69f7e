// Looks for a display or a platform plugin in the environment.
#include "platform/start_up/display_check.h"

#include <QtGlobal>

namespace display_check {

bool hasDisplay(bool chosenOnCommandLine) {
    return chosenOnCommandLine || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace display_check
