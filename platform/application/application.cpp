// Window ownership and the event loop.
#include "platform/application/application.h"

#include <QWidget>

#include "platform/x11/foreign_destroy_filter.h"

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
        escaped_exception::show();
    }
    return false;
}
