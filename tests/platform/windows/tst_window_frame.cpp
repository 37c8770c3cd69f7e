// Placing a frame on the screen, centring it, and a fixed-size window's answer to maximising.
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "platform/windows/window_frame.h"
#include "quorvel_test_main.h"

class TestWindowFrame : public QObject {
    Q_OBJECT

  private slots:
    void placeInside_data();
    void placeInside();
    void centreIn_data();
    void centreIn();
    void frameIsKeptOnScreenOnceFramed_data();
    void frameIsKeptOnScreenOnceFramed();
    void maximiseRequestLeavesTheWindowAsItWas_data();
    void maximiseRequestLeavesTheWindowAsItWas();
    void anInsistingCompositorHasItsWayInAFewRounds();
};

void TestWindowFrame::placeInside_data() {
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1280, 1024);
    // The main window's frame at 1x: 455 x 346 with a 20-pixel title.
    QTest::newRow("fits where laid out")
        << QPoint(339, 209) << QSize(455, 346) << screen << QPoint(339, 209);
    // At 2x a 1280 x 1024 screen is 640 x 512: too low and too far right.
    QTest::newRow("2x: moved up and left")
        << QPoint(339, 209) << QSize(455, 336) << QRect(0, 0, 640, 512) << QPoint(185, 176);
    QTest::newRow("only the bottom overflows")
        << QPoint(100, 700) << QSize(400, 400) << screen << QPoint(100, 624);
    QTest::newRow("a panel takes the top")
        << QPoint(10, 10) << QSize(400, 300) << QRect(0, 32, 1280, 992) << QPoint(10, 32);
    QTest::newRow("a second screen to the left")
        << QPoint(-100, 50) << QSize(400, 300) << QRect(-1920, 0, 1920, 1080) << QPoint(-400, 50);
    QTest::newRow("larger than the screen: top-left kept inside")
        << QPoint(339, 209) << QSize(700, 600) << QRect(0, 0, 640, 512) << QPoint(0, 0);
}

void TestWindowFrame::placeInside() {
    QFETCH(QPoint, wanted);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(window_frame::placeInside(wanted, size, available), placed);
}

void TestWindowFrame::centreIn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    // The About box's frame with a 20-pixel title: centred by the frame,
    // its client area sits lower than a client-centred box would.
    QTest::newRow("About box frame")
        << QSize(344, 270) << QRect(0, 0, 1280, 1024) << QPoint(468, 377);
    QTest::newRow("area with an offset")
        << QSize(100, 50) << QRect(1280, 32, 1920, 1048) << QPoint(2190, 531);
    QTest::newRow("even differences: exactly centred")
        << QSize(100, 50) << QRect(0, 0, 200, 100) << QPoint(50, 25);
    // An odd difference leaves the centre between two pixels: the half is
    // rounded up, never truncated, whichever way it falls.
    QTest::newRow("odd differences: the half rounded up")
        << QSize(101, 51) << QRect(0, 0, 200, 100) << QPoint(50, 25);
    QTest::newRow("odd differences of 1") << QSize(99, 49) << QRect(0, 0, 100, 50) << QPoint(1, 1);
    QTest::newRow("odd differences, area with an offset")
        << QSize(101, 51) << QRect(-300, 40, 200, 100) << QPoint(-250, 65);
    // The About box at 2x under openbox with a 22-pixel title and 1-pixel
    // edges: its 342 x 249 client and the margins Qt rounds to 11 and 1 make
    // a 344 x 261 frame, 125.5 from the top of the 512-pixel screen, where
    // truncating left it 1.5 device pixels high.
    QTest::newRow("About box frame at 2x")
        << QSize(344, 261) << QRect(0, 0, 640, 512) << QPoint(148, 126);
    QTest::newRow("larger than the area by an odd amount")
        << QSize(203, 103) << QRect(0, 0, 200, 100) << QPoint(-1, -1);
    QTest::newRow("larger than the area by an even amount")
        << QSize(204, 104) << QRect(0, 0, 200, 100) << QPoint(-2, -2);
}

void TestWindowFrame::centreIn() {
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    QCOMPARE(window_frame::centreIn(size, area), placed);
}

// The offscreen platform frames a shown window with a margin of its own, so
// a window that fits on the screen by its client area alone may not fit by
// its frame: then it is moved inside once framed, and no further.
void TestWindowFrame::frameIsKeptOnScreenOnceFramed_data() {
    QTest::addColumn<QPoint>("offset");  // of the wanted place, from the screen's corner
    QTest::addColumn<QSize>("room");     // the screen's size less the window's
    QTest::addColumn<bool>("moved");
    QTest::newRow("fits with its frame") << QPoint(10, 20) << QSize(100, 100) << false;
    QTest::newRow("fits only without its frame") << QPoint(58, 58) << QSize(60, 60) << true;
    QTest::newRow("only the frame's right side is off") << QPoint(59, 20) << QSize(60, 100) << true;
}

void TestWindowFrame::frameIsKeptOnScreenOnceFramed() {
    QFETCH(QPoint, offset);
    QFETCH(QSize, room);
    QFETCH(bool, moved);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint wanted = screen.topLeft() + offset;
    QWidget window;
    window.setFixedSize(screen.size() - room);
    window_frame::keepFrameOnScreen(&window, wanted);
    QCOMPARE(window.frameGeometry().topLeft(), wanted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(!window_frame::margins(&window).isNull(), "the platform framed no window");
    QTRY_VERIFY2(screen.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("frame at %1, %2, %3 x %4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    if (moved) {
        // As little as it takes: against the right or bottom edge.
        QVERIFY(window.frameGeometry().right() == screen.right() ||
                window.frameGeometry().bottom() == screen.bottom());
    } else {
        QCOMPARE(window.frameGeometry().topLeft(), wanted);
    }
    // Later moves are the user's or the window manager's.
    window.move(screen.topLeft() + QPoint(screen.width(), 0));
    QTest::qWait(50);
    QCOMPARE(window.frameGeometry().topLeft(), screen.topLeft() + QPoint(screen.width(), 0));
}

void TestWindowFrame::maximiseRequestLeavesTheWindowAsItWas_data() {
    QTest::addColumn<Qt::WindowType>("type");
    QTest::newRow("window") << Qt::Window;
    QTest::newRow("dialog") << Qt::Dialog;
}

void TestWindowFrame::maximiseRequestLeavesTheWindowAsItWas() {
    QFETCH(Qt::WindowType, type);
    QWidget window(nullptr, type);
    window.setFixedSize(300, 200);
    window_frame::refuseMaximise(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // As the title bar asks: through the window, not the widget. Then as a
    // program would; a second request is answered the same way.
    QSignalSpy states(window.windowHandle(), &QWindow::windowStateChanged);
    const std::function<void()> requests[] = {
        [&window] { window.windowHandle()->setWindowStates(Qt::WindowMaximized); },
        [&window] { window.showMaximized(); }};
    for (const auto& request : requests) {
        states.clear();
        request();
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.first().at(0).value<Qt::WindowState>(), Qt::WindowMaximized);
        QTRY_COMPARE(window.windowState() & Qt::WindowMaximized, Qt::WindowNoState);
        QTRY_COMPARE(window.maximumSize(), QSize(300, 200));
        QCOMPARE(states.last().at(0).value<Qt::WindowState>(), Qt::WindowNoState);
        QCOMPARE(window.size(), QSize(300, 200));
        QCOMPARE(window.minimumSize(), QSize(300, 200));
    }
}

// A compositor that answers every refusal with the maximised state again, as
// a kiosk's does: the window gives in after a few rounds and stays
// maximised, its controls centred as laid out, and is itself again when the
// compositor restores it.
void TestWindowFrame::anInsistingCompositorHasItsWayInAFewRounds() {
    QWidget window;
    window.setFixedSize(300, 200);
    auto* control = new QWidget(&window);
    control->setGeometry(10, 20, 50, 30);
    window_frame::refuseMaximise(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int rounds = 0;
    bool insisting = true;
    Qt::WindowState last = Qt::WindowNoState;
    QObject compositor;
    // Each time the window leaves the maximised state, it maximises it
    // again at once; no more than 50 times, so that a window that never
    // gives in fails rather than hangs.
    QObject::connect(
        window.windowHandle(), &QWindow::windowStateChanged, &compositor,
        [&](Qt::WindowState state) {
            const bool left = last == Qt::WindowMaximized && state == Qt::WindowNoState;
            last = state;
            if (insisting && left && rounds < 50) {
                ++rounds;
                QMetaObject::invokeMethod(
                    &compositor,
                    [&window] { window.windowHandle()->setWindowStates(Qt::WindowMaximized); },
                    Qt::QueuedConnection);
            }
        });
    window.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTest::qWait(500);
    // Settled: no more rounds for a while, and still maximised.
    const int settledAfter = rounds;
    QTest::qWait(200);
    QCOMPARE(rounds, settledAfter);
    QVERIFY2(rounds <= 4, qPrintable(QString::number(rounds)));
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    const QSize room =
        window.screen()->availableGeometry().size().shrunkBy(window.windowHandle()->frameMargins());
    QCOMPARE(window.size(), room);
    const QPoint offset((room.width() - 300) / 2, (room.height() - 200) / 2);
    QCOMPARE(control->pos(), QPoint(10, 20) + offset);

    insisting = false;
    window.windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(window.size(), QSize(300, 200));
    QTRY_COMPARE(window.maximumSize(), QSize(300, 200));
    QCOMPARE(control->pos(), QPoint(10, 20));
}

QUORVEL_TEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
