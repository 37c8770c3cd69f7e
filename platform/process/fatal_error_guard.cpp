// Holds Qt's messages until start-up is over and turns a fatal one into a reason.
#include "platform/process/fatal_error_guard.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <utility>

#include "platform/process/program_message.h"

namespace {

// The reason to give when `text` is Qt saying that its connection to the X11
// display server or the Wayland compositor broke; empty for any other
// message. Qt 6.4 prints these as warnings, its Wayland plugin from two
// threads at once, and then ends the process with status 1 itself. The last
// is its Wayland plugin's word for any other error on the connection (a
// protocol error, for which the compositor drops the client), with the
// system's name for it after.
QString lostDisplay(const QString& text) {
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        return QStringLiteral("lost the connection to the X11 display server");
    }
    if (text.startsWith(QLatin1String("The Wayland connection broke"))) {
        return QStringLiteral("lost the connection to the Wayland compositor");
    }
    const QLatin1String failed("The Wayland connection experienced a fatal error");
    if (text.startsWith(failed)) {
        const QString detail = text.mid(failed.size()).trimmed();
        return QStringLiteral("the connection to the Wayland compositor failed") +
               (detail.isEmpty() ? QString() : QLatin1Char(' ') + detail);
    }
    return {};
}

}  // namespace

FatalErrorGuard* FatalErrorGuard::current_ = nullptr;

FatalErrorGuard::FatalErrorGuard()
    : outer_(std::exchange(current_, this)),
      previousHandler_(qInstallMessageHandler(handleMessage)) {}

FatalErrorGuard::~FatalErrorGuard() {
    started();
    qInstallMessageHandler(previousHandler_);
    current_ = outer_;
}

void FatalErrorGuard::started() {
    QList<HeldMessage> held;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = true;
        held = std::exchange(held_, {});
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler_(message.type, context, message.text);
    }
}

void FatalErrorGuard::handleMessage(QtMsgType type, const QMessageLogContext& context,
                                    const QString& text) {
    current_->handle(type, context, text);
}

void FatalErrorGuard::handle(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A lost display is said once, in the program's words; a second
        // thread saying it waits here for the end.
        if (const QString lost = lostDisplay(text); !lost.isEmpty()) {
            program_message::print(
                (running_ ? QStringLiteral("stopped: ") : QStringLiteral("cannot start: ")) + lost);
            std::_Exit(1);
        }
        if (type == QtFatalMsg) {
            program_message::print(running_
                                       ? QStringLiteral("stopped by a fatal error: ") + text
                                       : QStringLiteral("cannot start: ") + startupFailure(text));
            std::_Exit(1);
        }
        if (!running_) {
            // Qt goes on without the thread and may then wait for it for
            // ever (its D-Bus connection does): seen when little address
            // space or few processes are allowed.
            if (text.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
                program_message::print(
                    QStringLiteral("cannot start: a thread could not be started") +
                    text.mid(text.indexOf(u'(') - 1));
                std::_Exit(1);
            }
            held_.append({type, QByteArray(context.category), text});
            return;
        }
    }
    previousHandler_(type, context, text);
}

// Qt's own words for a failed start end in "Reinstalling the application may
// fix this problem", which misleads: the cause is in the warnings before it.
QString FatalErrorGuard::startupFailure(const QString& fatal) const {
    if (!fatal.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        return fatal;
    }
    QStringList reasons;
    for (const HeldMessage& message : held_) {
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
        for (const HeldMessage& message : held_) {
            // Its library or one it needs could not be loaded or mapped.
            static const QRegularExpression found(
                QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
            if (const QRegularExpressionMatch plugin = found.match(message.text);
                plugin.hasMatch()) {
                return QStringLiteral(
                           "the Qt platform plugin \"%1\" was found but could not be "
                           "loaded")
                    .arg(plugin.captured(1));
            }
        }
        return QStringLiteral("no display could be opened");
    }
    return reasons.join(QLatin1String("; "));
}
