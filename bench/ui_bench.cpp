// Times what a user waits for inside the program: a listing click until the
// list is repainted, and the About box's start-up work.
#include <QPushButton>
#include <QTest>

#include "U_About.h"
#include "jpeg_picture.h"
#include "list_box.h"
#include "program_windows.h"
#include "puzzle/collation.h"
#include "quorvel_application.h"

class UiBench : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(createProgramWindows()); }

    void clickShowAllUntilRepainted() {
        auto* all = Form1->findChild<QPushButton*>(QStringLiteral("AllBtn"));
        auto* list = Form1->findChild<ListBox*>(QStringLiteral("ListBox1"));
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

int main(int argc, char** argv) {
    QuorvelApplication application(argc, argv);
    UiBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "ui_bench.moc"
