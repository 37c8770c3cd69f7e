// The benchmarks' yardstick against the main window: the same places, texts and scroll bars.
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "bench/same_text_window.h"
#include "program_windows.h"
#include "quorvel_test_main.h"

// Holds a SameTextWindow next to the program's main window, Form1, and fails where the two differ
// in size, buttons, statement or list. The yardstick is a member, so it is built with the test
// object, before initTestCase() creates the program's windows. That step has to succeed first,
// because the comparisons dereference Form1. Each slot then reads both windows and changes
// neither.
class TestSameTextWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(createProgramWindows()); }
    void sameSize() { QCOMPARE(yardstick.size(), Form1->size()); }
    void sameButtons();
    void sameStatement();
    void sameList();

  private:
    SameTextWindow yardstick;
};

namespace {

// The parts of a scrolled control that decide how it is laid out and drawn.
void compareScrollArea(const QAbstractScrollArea* yardstick, const QAbstractScrollArea* program) {
    // A failed QCOMPARE returns from this helper but not from the slot that called it, so the
    // caller's later checks still run.
    QCOMPARE(yardstick->geometry(), program->geometry());
    QCOMPARE(yardstick->verticalScrollBarPolicy(), program->verticalScrollBarPolicy());
    QCOMPARE(yardstick->horizontalScrollBarPolicy(), program->horizontalScrollBarPolicy());
}

}  // namespace

void TestSameTextWindow::sameButtons() {
    const QList<QPushButton*> buttons = Form1->findChildren<QPushButton*>();
    // The loop below looks up the program's buttons in the yardstick, so a surplus yardstick
    // button would show only in this count.
    QCOMPARE(yardstick.buttons.size(), buttons.size());
    for (const QPushButton* button : buttons) {
        // Buttons are paired by their text, so the order in which either window made them does not
        // matter.
        const auto same = std::find_if(
            yardstick.buttons.cbegin(), yardstick.buttons.cend(),
            [button](const QPushButton* candidate) { return candidate->text() == button->text(); });
        QVERIFY2(same != yardstick.buttons.cend(), qPrintable(button->text()));
        QCOMPARE((*same)->geometry(), button->geometry());
    }
}

void TestSameTextWindow::sameStatement() {
    const auto* statement = control<QPlainTextEdit>(Form1, "Memo1");
    compareScrollArea(yardstick.statement, statement);
    QCOMPARE(yardstick.statement->lineWrapMode(), statement->lineWrapMode());
    QCOMPARE(yardstick.statement->toPlainText(), statement->toPlainText());
}

void TestSameTextWindow::sameList() {
    compareScrollArea(yardstick.list, control<QListWidget>(Form1, "ListBox1"));
}

QUORVEL_TEST_MAIN(TestSameTextWindow)
#include "tst_same_text_window.moc"
