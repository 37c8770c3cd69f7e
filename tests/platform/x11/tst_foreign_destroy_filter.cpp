// Another X client destroying a window: the filter fed X11 events as Qt's xcb plugin hands them on.
#include <QAbstractEventDispatcher>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <vector>

#include "platform/application/application.h"
#include "platform/x11/foreign_destroy_filter.h"
#include "quorvel_test_main.h"

namespace {

// A DestroyNotify as the X server sends it: `event` is the window whose
// structure is watched, `window` the one destroyed (a child, or itself).
xcb_destroy_notify_event_t destroyNotify(xcb_window_t event, xcb_window_t window,
                                         bool sent = false) {
    xcb_destroy_notify_event_t notify{};
    notify.response_type = XCB_DESTROY_NOTIFY | (sent ? 0x80 : 0);
    notify.event = event;
    notify.window = window;
    return notify;
}

// An error about a resource, such as BadWindow for a window already gone.
xcb_generic_error_t error(std::uint32_t resource) {
    xcb_generic_error_t error{};
    error.response_type = 0;
    error.error_code = XCB_WINDOW;
    error.resource_id = resource;
    return error;
}

}  // namespace

class TestForeignDestroyFilter : public QObject {
    Q_OBJECT

  private slots:
    void destroyedWindowsAreReportedAndTheirErrorsDropped();
    void eventsOfOtherPlatformsAreLeftAlone();
    void theApplicationEndsOrClosesWhatWasDestroyed();
};

void TestForeignDestroyFilter::destroyedWindowsAreReportedAndTheirErrorsDropped() {
    std::vector<WId> reported;
    ForeignDestroyFilter filter([&reported](WId window) { reported.push_back(window); });
    const QByteArray type("xcb_generic_event_t");
    qintptr result = 0;

    // A child destroyed inside window 7 is Qt's business.
    auto child = destroyNotify(7, 8);
    QVERIFY(!filter.nativeEventFilter(type, &child, &result));
    QCOMPARE(reported, std::vector<WId>{});
    auto error7 = error(7);
    QVERIFY(!filter.nativeEventFilter(type, &error7, &result));

    // Window 7 itself destroyed, reported once and passed on to Qt.
    auto itself = destroyNotify(7, 7);
    QVERIFY(!filter.nativeEventFilter(type, &itself, &result));
    QCOMPARE(reported, std::vector<WId>{7});
    // Qt's errors for still using it are dropped; others are not.
    QVERIFY(filter.nativeEventFilter(type, &error7, &result));
    auto error9 = error(9);
    QVERIFY(!filter.nativeEventFilter(type, &error9, &result));

    // One sent by another client (SendEvent) says the same.
    auto sent = destroyNotify(9, 9, true);
    QVERIFY(!filter.nativeEventFilter(type, &sent, &result));
    QCOMPARE(reported, (std::vector<WId>{7, 9}));
    QVERIFY(filter.nativeEventFilter(type, &error9, &result));

    // Other events are not looked at.
    xcb_map_notify_event_t map{};
    map.response_type = XCB_MAP_NOTIFY;
    map.event = 11;
    map.window = 11;
    QVERIFY(!filter.nativeEventFilter(type, &map, &result));
    QCOMPARE(reported, (std::vector<WId>{7, 9}));
}

void TestForeignDestroyFilter::eventsOfOtherPlatformsAreLeftAlone() {
    bool reported = false;
    ForeignDestroyFilter filter([&reported](WId) { reported = true; });
    qintptr result = 0;
    // Bytes that would read as a DestroyNotify of window 5, but not from xcb.
    auto notify = destroyNotify(5, 5);
    QVERIFY(!filter.nativeEventFilter("windows_generic_MSG", &notify, &result));
    QVERIFY(!reported);
}

// Through the application object, as Qt's event dispatcher hands events to
// its native filters: the About box destroyed is closed, ending its modal
// state; the main window destroyed ends the event loop.
void TestForeignDestroyFilter::theApplicationEndsOrClosesWhatWasDestroyed() {
    auto* application = static_cast<Application*>(qApp);
    QWidget* main = nullptr;
    QWidget* box = nullptr;
    application->createForm(main);
    application->createForm(box);
    main->show();
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));

    const auto deliver = [](WId window) {
        auto notify = destroyNotify(xcb_window_t(window), xcb_window_t(window));
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &notify,
                                                                &result);
    };
    deliver(box->winId());
    QTRY_VERIFY(!box->isVisible());
    QVERIFY(main->isVisible());

    QTimer::singleShot(0, [&] { deliver(main->winId()); });
    QTimer giveUp;
    giveUp.callOnTimeout([] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

QUORVEL_TEST_MAIN(TestForeignDestroyFilter)
#include "tst_foreign_destroy_filter.moc"
