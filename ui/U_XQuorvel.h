// The main window: the puzzle statement, the listing buttons and the result list.
#pragma once

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}
class Announcer;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // The top-left corner of the window's frame as laid out.
    static constexpr QPoint LaidOutPlace{339, 209};

    // The result lines are sorted in the collation of `collationLocale`, an
    // ICU locale id ("" for the root collation).
    explicit TForm1(std::string collationLocale, QWidget* parent = nullptr);
    ~TForm1() override;

  public slots:
    void OneNineBtnClick();
    void AllBtnClick();
    void AboutBtnClick();

  private:
    // Replaces the result list with the lines for X from lo to hi.
    void ShowResults(std::int32_t lo, std::int32_t hi);

    std::string collationLocale_;
    std::unique_ptr<Ui::TForm1> ui;
    // Tells screen-reader users how many lines a listing brought.
    Announcer* announcer_;
};

// The program's main window, set at start-up and valid until exit.
extern TForm1* Form1;
