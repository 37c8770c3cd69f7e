// The benchmarks' yardstick: a plain Qt Widgets window in Qt's default font
// with the main window's text, its controls in the same places with the
// same scroll bars, whose "Show all results" fills its plain list with the
// same 48 lines.
#pragma once

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <string>
#include <utility>

#include "puzzle/collation.h"
#include "puzzle/result_listing.h"
#include "ui/collation_locale.h"

// The constructor places every control as a child of the window, and a click on the second button
// refills the list from lines that allLines() computes once and keeps for the whole process. The
// controls are public so that a benchmark can click a button and watch the list directly.
class SameTextWindow : public QWidget {
  public:
    SameTextWindow() {
        setWindowTitle(QStringLiteral("Same text"));
        // No layout is used, so the fixed size must fit the coordinates below: the list ends at
        // 322 + 121 = 443 and 50 + 265 = 315, leaving 10 pixels right and below.
        setFixedSize(453, 325);
        statement = new QPlainTextEdit(this);
        statement->setGeometry(10, 10, 281, 241);
        statement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        statement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        statement->setPlainText(
            QStringLiteral("Consider the following equation where \"op\" \n"
                           "represents one of the four basic operators + \n"
                           "(addition), - (subtraction), * (multiplication) or / \n"
                           "(division).\n"
                           "\n"
                           "X = 9 op 3 op 2  op 1\n"
                           "\n"
                           "Complete the equation by filling in the  \"op\" \n"
                           "operators to produce integer X values 0 \n"
                           "through 9 in as many ways as possible.\n"
                           "\n"
                           "\n"
                           "Source:  Wexmoor\n"
                           "                             "));
        list = new QListWidget(this);
        list->setGeometry(322, 50, 121, 265);
        // The vertical policy stays at Qt's default, so that bar appears only when the lines
        // overflow.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Order matters: buttons[1] is connected below and clicked by ui_bench.cpp.
        const std::pair<const char*, QRect> placed[] = {
            {"Show results 0 thorugh 9", {10, 274, 137, 25}},
            {"Show all results", {170, 274, 121, 25}},
            {"About", {330, 10, 75, 25}}};
        for (const auto& [caption, geometry] : placed) {
            buttons << new QPushButton(QString::fromLatin1(caption), this);
            buttons.back()->setGeometry(geometry);
        }
        connect(buttons[1], &QPushButton::clicked, this, [this] {
            // Without this, a second click would leave 96 lines instead of 48.
            list->clear();
            list->addItems(allLines());
        });
    }

    // Qt's parent-child ownership deletes these with the window.
    QPlainTextEdit* statement;
    QListWidget* list;
    QList<QPushButton*> buttons;

  private:
    // Worked out once, on the first click, so that start-up stays Qt's alone.
    static const QStringList& allLines() {
        // Every window shares this list, and the locale is read only while it is being filled, so
        // later environment changes have no effect.
        static const QStringList lines = [] {
            QStringList made;
            for (const std::string& line : puzzle::CollectResults(
                     puzzle::AllResultsLo, puzzle::AllResultsHi,
                     puzzle::KeptLineCollator(collation_locale::fromEnvironment()))) {
                made << QString::fromStdString(line);
            }
            return made;
        }();
        return lines;
    }
};
