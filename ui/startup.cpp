// The display check and the guard against Qt's fatal errors.
#include "startup.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace startup {
namespace {

QtMessageHandler previousHandler = nullptr;

void exitOnFatalError(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "XQuorvel: cannot start: %s\n", qPrintable(message));
        std::_Exit(1);
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

}  // namespace

bool hasDisplay(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

FatalErrorGuard::FatalErrorGuard() : previous_(qInstallMessageHandler(exitOnFatalError)) {
    previousHandler = previous_;
}

FatalErrorGuard::~FatalErrorGuard() { qInstallMessageHandler(previous_); }

}  // namespace startup
