// Times what a user waits for inside the program: a listing click until the
// list's last repaint has been drawn, against a plain list given the same
// lines, and the About box's start-up work.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

#include "platform/picture/jpeg_picture.h"
#include "program_windows.h"
#include "puzzle/collation.h"
#include "quorvel_test_main.h"
#include "same_text_window.h"
#include "ui/U_About.h"
#include "ui/collation_locale.h"
#include "ui/list_box.h"

namespace {

// Counts the paint events of a widget and its children.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Milliseconds from a click on `button` until the event loop has finished
// the last repaint of `list` (drawn and flushed), once the list has stayed
// unpainted for 20 ms after it.
double clickUntilLastRepaint(QPushButton* button, QWidget* list) {
    const PaintCount count(list);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    qint64 last = -1;
    while (clock.elapsed() < 1000 && (last < 0 || clock.nsecsElapsed() - last < 20'000'000)) {
        const int before = count.paints;
        QCoreApplication::processEvents();
        if (count.paints != before) {
            last = clock.nsecsElapsed();
        }
    }
    return last < 0 ? -1.0 : double(last) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

class UiBench : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(createProgramWindows()); }

    // Taken in turns, so that the machine's drift hits both alike.
    void clickShowAllUntilLastRepaint() {
        SameTextWindow plain;
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        auto* all = control<QPushButton>(Form1, "AllBtn");
        auto* list = control<ListBox>(Form1, "ListBox1");
        std::vector<double> program;
        std::vector<double> baseline;
        std::vector<double> ratios;
        for (int run = 0; run < 200; ++run) {
            program.push_back(clickUntilLastRepaint(all, list));
            baseline.push_back(clickUntilLastRepaint(plain.buttons[1], plain.list));
            QVERIFY2(program.back() > 0 && baseline.back() > 0, "a click repainted no list");
            ratios.push_back(program.back() / baseline.back());
        }
        QCOMPARE(list->count(), 48);
        QCOMPARE(plain.list->count(), 48);
        qInfo(
            "click in process: XQuorvel %.3f ms, plain list %.3f ms, ratio %.3f (medians of %zu "
            "pairs)",
            median(program), median(baseline), median(ratios), program.size());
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
        QBENCHMARK { puzzle::LineCollator collator(collation_locale::fromEnvironment()); }
    }
};

QUORVEL_TEST_MAIN(UiBench)
#include "ui_bench.moc"
