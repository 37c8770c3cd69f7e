// The About box: picture, name, version, copyright notice and motto.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    static const QString CopyrightNotice;

    // The box's controls are made and its picture decoded once, by build():
    // made at start-up while the program's main window is still to be shown,
    // that happens just after the main window's first frame, so as not to
    // delay it, or at the box's first showing if that comes sooner. When the
    // picture cannot be decoded, the box shows an empty picture and says why
    // on standard error.
    explicit TAboutBox(QWidget* parent = nullptr,
                       const QString& picture = QStringLiteral(":/about.jpg"));
    ~TAboutBox() override;

    bool isBuilt() const { return built_; }

    // Sets the copyright notice; runs each time the box is shown and so
    // becomes the active window, whether or not the window system activates it.
    void FormActivate();

    void setVisible(bool visible) override;

    // Shows the box modally until it is closed; a showing that had to start
    // afresh (see minimise_together) is part of the same one.
    int exec() override;

    // Everything the box says, as one text: name, version, notice, motto and
    // what the picture shows. Screen readers read it when the box opens.
    QString summary() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void build();

    std::unique_ptr<Ui::TAboutBox> ui;
    QString picture_;
    bool built_ = false;
};

// The program's About box, set at start-up and valid until exit.
extern TAboutBox* AboutBox;
