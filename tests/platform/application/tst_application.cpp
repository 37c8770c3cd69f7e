// The application object: owned windows and exceptions from handlers.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "quorvel_test_main.h"

namespace {

QMessageBox* visibleMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

}  // namespace

class TestApplication : public QObject {
    Q_OBJECT

  private slots:
    void closingTheFirstFormEndsTheRun();
    void anExceptionFromAHandlerIsShownAndTheLoopGoesOn_data();
    void anExceptionFromAHandlerIsShownAndTheLoopGoesOn();
};

// As the program runs: the first form is the main window, shown by run();
// a later one (the About box) is shown too. Closing the later one leaves
// the run going; closing the main one ends it, though the other is still up.
void TestApplication::closingTheFirstFormEndsTheRun() {
    auto* application = static_cast<Application*>(qApp);
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    application->createForm(first);
    application->createForm(second);
    QCOMPARE(application->mainForm(), first);

    QStringList seen;
    QTimer::singleShot(0, [&] {
        seen << (first->isVisible() ? "first shown" : "first not shown");
        second->show();
        second->close();
        QTimer::singleShot(0, [&] {
            seen << (first->isVisible() ? "still running" : "first gone");
            second->show();
            first->close();
        });
    });
    // Should closing it not end the run, this does, with another status.
    QTimer::singleShot(10000, [&seen] {
        seen << "ran on after the first was closed";
        QCoreApplication::exit(1);
    });
    QCOMPARE(application->run(), 0);
    QCOMPARE(seen, (QStringList{"first shown", "still running"}));
}

void TestApplication::anExceptionFromAHandlerIsShownAndTheLoopGoesOn_data() {
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("message");
    QTest::newRow("handler, std::exception") << true << true << "the handler failed";
    QTest::newRow("handler, anything else") << true << false << "An unexpected error occurred.";
    // What escapes a handler that does not guard itself reaches notify().
    QTest::newRow("unguarded, std::exception") << false << true << "the handler failed";
}

void TestApplication::anExceptionFromAHandlerIsShownAndTheLoopGoesOn() {
    QFETCH(bool, guarded);
    QFETCH(bool, standard);
    QFETCH(QString, message);
    QWidget window;
    auto* failing = new QPushButton(QStringLiteral("Fail"), &window);
    auto* working = new QPushButton(QStringLiteral("Work"), &window);
    working->move(0, 40);
    const auto fail = [standard] {
        if (standard) {
            throw std::runtime_error("the handler failed");
        }
        throw 42;
    };
    connect(failing, &QPushButton::clicked, [guarded, fail] {
        if (guarded) {
            Application::handle(fail);
        } else {
            fail();
        }
    });
    int worked = 0;
    connect(working, &QPushButton::clicked, [&worked] { ++worked; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(failing, Qt::LeftButton);
    QTRY_VERIFY(visibleMessageBox() != nullptr);
    QMessageBox* box = visibleMessageBox();
    QCOMPARE(box->text(), message);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    box->accept();
    QTRY_VERIFY(visibleMessageBox() == nullptr);

    QTest::mouseClick(working, Qt::LeftButton);
    QCOMPARE(worked, 1);
}

QUORVEL_TEST_MAIN(TestApplication)
#include "tst_application.moc"
