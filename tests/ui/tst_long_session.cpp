// A long session: thousands of listing clicks and hundreds of About boxes,
// with the list checked after every click and resident memory watched.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

#include "program_windows.h"
#include "quorvel_test_main.h"
#include "ui/U_About.h"
#include "ui/list_box.h"

namespace {

// Clicks / AboutShowings truncates to 13, so a showing falls on clicks 0, 13, 26 and so on; the
// 300th is at click 3887, inside the run. Changing either number must keep that true.
constexpr int Clicks = 4000;
constexpr int AboutShowings = 300;
constexpr int WarmUpRounds = 200;

// The second field of statm is resident size in pages, hence the scaling: with 4096-byte pages,
// each counts as 4 KiB. Gives 0 if the file can't be opened or parsed.
long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

class TestLongSession : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(createProgramWindows()); }

    void manyClicksAndShowings() {
        auto* oneNine = control<QPushButton>(Form1, "OneNineBtn");
        auto* all = control<QPushButton>(Form1, "AllBtn");
        auto* about = control<QPushButton>(Form1, "AboutBtn");
        auto* list = control<ListBox>(Form1, "ListBox1");
        auto* copyright = control<QLabel>(AboutBox, "Copyright");

        // One listing of each kind is the reference for the whole loop; the sizes checked below
        // guard against comparing with an empty or partial list.
        QTest::mouseClick(oneNine, Qt::LeftButton);
        const QStringList zeroToNine = list->lines();
        QTest::mouseClick(all, Qt::LeftButton);
        const QStringList everything = list->lines();
        QCOMPARE(zeroToNine.size(), 25);
        QCOMPARE(everything.size(), 48);

        const int clicksPerShowing = Clicks / AboutShowings;
        long warmedUp = 0;
        int showings = 0;
        for (int click = 0; click < Clicks; ++click) {
            // Alternating makes every click change the contents, so a click that did nothing would
            // leave the other listing and fail.
            const bool listAll = click % 2 == 1;
            QTest::mouseClick(listAll ? all : oneNine, Qt::LeftButton);
            if (list->lines() != (listAll ? everything : zeroToNine)) {
                QFAIL(qPrintable(QStringLiteral("wrong list after click %1").arg(click)));
            }
            // Multiples of 13 below 4000 number 308, so the second condition stops at 300.
            if (click % clicksPerShowing == 0 && showings < AboutShowings) {
                // Emptied so that the comparison below proves this showing filled it in again.
                copyright->clear();
                // Queued before the click, so that the box is closed from the event loop running
                // while it is open.
                QTimer::singleShot(0, AboutBox, [] { AboutBox->accept(); });
                QTest::mouseClick(about, Qt::LeftButton);
                ++showings;
                QVERIFY(!AboutBox->isVisible());
                QCOMPARE(copyright->text(), TAboutBox::CopyrightNotice);
            }
            if (click == WarmUpRounds) {
                warmedUp = residentKiB();
            }
            if (click % 64 == 0) {
                QCoreApplication::processEvents();
            }
        }
        QCOMPARE(showings, AboutShowings);
        const long finished = residentKiB();
        const long growth = finished - warmedUp;
        std::printf(
            "long session: %d clicks, %d About showings; resident memory %ld KiB after "
            "warm-up, %ld KiB at the end, growth %ld KiB\n",
            Clicks, showings, warmedUp, finished, growth);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer holds freed memory in quarantine, so resident
        // memory says nothing here; its leak check covers this run instead.
        qInfo("memory growth not checked under AddressSanitizer");
#else
        // The limit covers the 3799 clicks and 284 showings after warm-up: a leak of 1 KiB per
        // click would exceed it more than threefold.
        QVERIFY2(growth < 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
#endif
    }
};

QUORVEL_TEST_MAIN(TestLongSession)
#include "tst_long_session.moc"
