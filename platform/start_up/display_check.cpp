// Looks for a display or a platform plugin in the environment.
#include "platform/start_up/display_check.h"

#include <cstdlib>

namespace display_check {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool hasDisplay(bool chosenOnCommandLine) {
    return chosenOnCommandLine || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") ||
           isSet("QT_QPA_PLATFORM");
}

}  // namespace display_check
