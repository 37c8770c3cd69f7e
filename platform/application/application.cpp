// Window ownership, the event loop and the default display of exceptions.
#include "platform/application/application.h"

#include <QMessageBox>

#include "platform/process/program_message.h"
#include "platform/x11/foreign_destroy_filter.h"

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv),
      destroyFilter_(std::make_unique<ForeignDestroyFilter>(
          [this](WId window) { formDestroyedElsewhere(window); })) {
    installNativeEventFilter(destroyFilter_.get());
}

Application::~Application() {
    removeNativeEventFilter(destroyFilter_.get());
    // Newest first, so the main window outlives the windows made after it.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

void Application::adopt(std::unique_ptr<QWidget> form) {
    // Only closing the main window ends the program.
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    forms_.push_back(std::move(form));
}

void Application::formDestroyedElsewhere(WId window) {
    for (const std::unique_ptr<QWidget>& form : forms_) {
        if (!form->testAttribute(Qt::WA_WState_Created) || form->winId() != window) {
            continue;
        }
        // The main window gone ends the program, as closing it does, unless
        // the whole display is going; another window is closed, which also
        // ends its modal state.
        if (form.get() == mainForm()) {
            if (ForeignDestroyFilter::serverStays()) {
                quit();
            }
        } else {
            form->close();
        }
        return;
    }
}

int Application::run() {
    if (QWidget* main = mainForm()) {
        main->show();
    }
    return exec();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
    }
    return false;
}

void Application::showCurrentException() noexcept {
    QString message;
    try {
        throw;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = tr("An unexpected error occurred.");
    }
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (application == nullptr) {
        program_message::print(message);
        return;
    }
    // Shown once the failing event is over, and without a nested event
    // loop, so the sender of that event is left in a clean state.
    QMetaObject::invokeMethod(
        application,
        [message] {
            auto* box = new QMessageBox(QMessageBox::Critical, applicationDisplayName(), message,
                                        QMessageBox::Ok, activeWindow());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}
