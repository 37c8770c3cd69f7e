// The application object: owns the program's windows and runs its event loop.
#pragma once

#include <QApplication>

#include <memory>
#include <utility>
#include <vector>

#include "platform/application/escaped_exception.h"

class ForeignDestroyFilter;

class Application : public QApplication {
    Q_OBJECT

  public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Creates a window, from `arguments`, that the application owns until it
    // is destroyed, and sets the caller's reference to it. The first window
    // created is the main one.
    template <typename Form, typename... Arguments>
    void createForm(Form*& reference, Arguments&&... arguments) {
        auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
        reference = form.get();
        adopt(std::move(form));
    }

    QWidget* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the event loop until it is closed.
    int run();

    // Runs an event handler. Whatever it throws is shown in a message box
    // and the event loop goes on; the exception goes no further, because
    // Qt's own frames are not built to be unwound.
    template <typename Handler>
    static void handle(Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            escaped_exception::show();
        }
    }

    // The last line of defence for what escapes an event anywhere else: the
    // same message box. Qt's frames between the throw and here are skipped
    // without their clean-up, so handlers use handle() instead.
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void adopt(std::unique_ptr<QWidget> form);
    // Another client destroyed the native window with this id.
    void formDestroyedElsewhere(WId window);

    std::vector<std::unique_ptr<QWidget>> forms_;
    std::unique_ptr<ForeignDestroyFilter> destroyFilter_;
};
