// The checks made before the application object exists, and the guard
// against Qt's fatal errors.
#include "ui/startup.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace startup {
namespace {

// A message Qt gave while the program was starting.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool running = false;
QList<HeldMessage> held;

void pass(const HeldMessage& message) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    previousHandler(message.type, context, message.text);
}

// Qt's own words for a failed start end in "Reinstalling the application may
// fix this problem", which misleads: the cause is in the warnings before it.
QString startupFailure(const QString& fatal) {
    if (!fatal.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        return fatal;
    }
    QStringList reasons;
    for (const HeldMessage& message : held) {
        if (message.text.contains(
                QLatin1String("Could not find the Qt platform plugin \"wayland"))) {
            return QStringLiteral(
                "the Wayland platform plugin is missing (install the package qt6-wayland)");
        }
        // "Could not load the Qt platform plugin ... even though it was found"
        // follows the reason it could not.
        if (!message.text.startsWith(QLatin1String("Could not load the Qt platform plugin"))) {
            reasons << message.text.trimmed().remove(QLatin1String(" in \"\""));
        }
    }
    if (reasons.isEmpty()) {
        return QStringLiteral("no display could be opened");
    }
    return reasons.join(QLatin1String("; "));
}

void guardMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        if (running) {
            std::fprintf(stderr, "XQuorvel: stopped by a fatal error: %s\n", qPrintable(text));
        } else {
            std::fprintf(stderr, "XQuorvel: cannot start: %s\n", qPrintable(startupFailure(text)));
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!running) {
        held.append({type, QByteArray(context.category), text});
        return;
    }
    previousHandler(type, context, text);
}

}  // namespace

FatalErrorGuard::FatalErrorGuard() {
    running = false;
    held.clear();
    previousHandler = qInstallMessageHandler(guardMessages);
}

FatalErrorGuard::~FatalErrorGuard() {
    started();
    qInstallMessageHandler(previousHandler);
}

void FatalErrorGuard::started() {
    running = true;
    for (const HeldMessage& message : std::exchange(held, {})) {
        pass(message);
    }
}

}  // namespace startup
