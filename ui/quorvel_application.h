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

    // Catches what an event handler throws, so one failing click does not
    // end the program: the message is shown and the loop goes on.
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
    void showException(const QString& message);

    std::vector<std::unique_ptr<QWidget>> forms_;
};
