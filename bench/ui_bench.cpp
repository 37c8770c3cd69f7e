// Times what a user waits for inside the program: a listing click until the
// list is repainted, and the About box's start-up work.
#include <QPushButton>
#include <QTest>

#include "platform/jpeg_picture.h"
#include "program_windows.h"
#include "puzzle/collation.h"
#include "quorvel_test_main.h"
#include "ui/U_About.h"
#include "ui/list_box.h"

class UiBench : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(createProgramWindows()); }

    void clickShowAllUntilRepainted() {
        auto* all = control<QPushButton>(Form1, "AllBtn");
        auto* list = control<ListBox>(Form1, "ListBox1");
        QBENCHMARK {
            QTest::mouseClick(all, Qt::LeftButton);
            list->repaint();
        }
        QCOMPARE(list->count(), 48);
    }

    void decodeAboutPicture() {
        JpegPicture picture;
        QBENCHMARK { picture.load(QStringLiteral(":/about.jpg")); }
        QCOMPARE(picture.image().size(), QSize(358, 480));
    }

    void createAboutBox() {
        QBENCHMARK { TAboutBox box; }
    }

    void makeCollator() {
        QBENCHMARK { puzzle::LineCollator collator(puzzle::CollationLocaleIdFromEnvironment()); }
    }
};

QUORVEL_TEST_MAIN(UiBench)
#include "ui_bench.moc"
