// The message box for an exception that escaped an event handler.
#include "platform/application/escaped_exception.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "platform/process/program_message.h"

namespace escaped_exception {

void show() noexcept {
    QString message;
    try {
        throw;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QCoreApplication::translate("escaped_exception", "An unexpected error occurred.");
    }
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        program_message::print(message);
        return;
    }
    // Shown once the failing event is over, and without a nested event
    // loop, so the sender of that event is left in a clean state.
    QMetaObject::invokeMethod(
        application,
        [message] {
            auto* box =
                new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                message, QMessageBox::Ok, QApplication::activeWindow());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

}  // namespace escaped_exception
