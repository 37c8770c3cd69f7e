// The application object: owns the program's windows and shows escaped exceptions.
#pragma once

#include <QApplication>

#include <memory>
#include <vector>

class QuorvelApplication : public QApplication {
    Q_OBJECT

  public:
    QuorvelApplication(int& argc, char** argv);
    ~QuorvelApplication() override;

    // Creates a window the application owns until it is destroyed, and sets
    // the caller's reference to it. The first window created is the main one.
    template <typename Form>
    void createForm(Form*& reference) {
        auto form = std::make_unique<Form>();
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
            showCurrentException();
        }
    }

    // The last line of defence for what escapes an event anywhere else: the
    // same message box. Qt's frames between the throw and here are skipped
    // without their clean-up, so handlers use handle() instead.
    bool notify(QObject* receiver, QEvent* event) override;

    // Whether the platform can show windows: a display is named, or a
    // platform plugin is chosen. Checked before the application object
    // exists, since without one Qt's X11 plugin aborts the process.
    static bool hasDisplay(int argc, char** argv);

    // While one exists, a fatal error from Qt (a display that cannot be
    // opened, no usable platform plugin) prints one line and ends the
    // process with status 1 instead of aborting with a core dump.
    class StartupGuard {
      public:
        StartupGuard();
        ~StartupGuard();
        StartupGuard(const StartupGuard&) = delete;
        StartupGuard& operator=(const StartupGuard&) = delete;

      private:
        QtMessageHandler previous_;
    };

  private:
    void adopt(std::unique_ptr<QWidget> form);
    // Shows the exception being handled; call only inside a catch block.
    static void showCurrentException() noexcept;

    std::vector<std::unique_ptr<QWidget>> forms_;
};
