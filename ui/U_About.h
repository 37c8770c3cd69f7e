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

    // The picture is decoded once, here; when it cannot be, the box shows
    // an empty picture and says why on standard error.
    explicit TAboutBox(QWidget* parent = nullptr,
                       const QString& picture = QStringLiteral(":/about.jpg"));
    ~TAboutBox() override;

    // Sets the copyright notice; runs each time the box is activated.
    void FormActivate();

    // Everything the box says, as one text: name, version, notice, motto and
    // what the picture shows. Screen readers read it when the box opens.
    QString summary() const;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

// The program's About box, set at start-up and valid until exit.
extern TAboutBox* AboutBox;
