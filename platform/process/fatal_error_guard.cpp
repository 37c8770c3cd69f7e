// Holds Qt's messages until start-up is over and turns a fatal one into a reason.
#include "platform/process/fatal_error_guard.h"

#include <QStringList>

#include <cstdlib>
#include <utility>

#include "platform/process/program_message.h"
#include "platform/process/qt_failure_reason.h"

FatalErrorGuard* FatalErrorGuard::current_ = nullptr;

FatalErrorGuard::FatalErrorGuard()
    : outer_(std::exchange(current_, this)),
      previousHandler_(qInstallMessageHandler(handleMessage)) {
    program_message::nameQtMessages();
}

FatalErrorGuard::~FatalErrorGuard() {
    started();
    qInstallMessageHandler(previousHandler_);
    current_ = outer_;
}

void FatalErrorGuard::started(bool (*x11Broken)()) {
    QList<HeldMessage> held;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = true;
        x11Broken_ = x11Broken;
        held = std::exchange(held_, {});
    }
    for (const HeldMessage& message : held) {
        // A message without a category is replayed without one, not with an
        // empty one, which Qt would print as ": ".
        const QMessageLogContext context(
            nullptr, 0, nullptr,
            message.category.isNull() ? nullptr : message.category.constData());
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
        QString lost = qt_failure_reason::lostDisplay(text);
        if (lost.isEmpty() && running_ && x11Broken_ != nullptr && x11Broken_()) {
            lost = qt_failure_reason::lostX11Display();
        }
        if (!lost.isEmpty()) {
            program_message::print(
                (running_ ? QStringLiteral("stopped: ") : QStringLiteral("cannot start: ")) + lost);
            std::_Exit(1);
        }
        if (type == QtFatalMsg) {
            program_message::print(running_
                                       ? QStringLiteral("stopped by a fatal error: ") + text
                                       : QStringLiteral("cannot start: ") + startUpFailure(text));
            std::_Exit(1);
        }
        if (!running_) {
            // Qt goes on without the thread and may then wait for it for
            // ever (its D-Bus connection does): seen when little address
            // space or few processes are allowed.
            if (const QString thread = qt_failure_reason::threadNotStarted(text);
                !thread.isEmpty()) {
                program_message::print(QStringLiteral("cannot start: ") + thread);
                std::_Exit(1);
            }
            held_.append({type, QByteArray(context.category), text});
            return;
        }
    }
    previousHandler_(type, context, text);
}

QString FatalErrorGuard::startUpFailure(const QString& fatal) const {
    QStringList warnings;
    for (const HeldMessage& message : held_) {
        warnings << message.text;
    }
    return qt_failure_reason::startUpFailed(fatal, warnings);
}
