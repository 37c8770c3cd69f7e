// The About box: set-up after the first frame, layout, modal showing, its notice, picture,
// screen readers.
#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "program_windows.h"
#include "quorvel_test_main.h"
#include "ui/list_box.h"

namespace {

// Runs `check` once the About box is up inside AboutBtnClick's modal loop,
// then closes it with `closingKey` (and `modifiers`). The box is closed
// whatever `check` finds, so a failed check cannot leave the test waiting on
// a modal loop. True when the key closed it.
bool whileAboutBoxIsOpen(const std::function<void()>& check, Qt::Key closingKey = Qt::Key_Return,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    bool closedByKey = false;
    QTimer::singleShot(0, [&check, &closedByKey, closingKey, modifiers] {
        // Not qWaitForWindowActive: a transient child counts as active while
        // its parent is, so that would not wait for the box to take the focus.
        if (QTest::qWaitFor([] { return QApplication::activeWindow() == AboutBox; })) {
            check();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : AboutBox,
                        closingKey, modifiers);
        closedByKey = !AboutBox->isVisible();
        if (AboutBox->isVisible()) {
            AboutBox->reject();
        }
    });
    QTest::mouseClick(control<QPushButton>(Form1, "AboutBtn"), Qt::LeftButton);
    return closedByKey;
}

struct OpenState {
    bool visible = false;
    bool modal = false;
    QWidget* focus = nullptr;
    QString copyright;
    QRect frame;
    QRect screen;
    QWindow* transientParent = nullptr;
    bool closedByKey = false;
};

OpenState openAndLook(Qt::Key closingKey = Qt::Key_Return,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    OpenState state;
    state.closedByKey = whileAboutBoxIsOpen(
        [&state] {
            state.visible = AboutBox->isVisible();
            state.modal = QApplication::activeModalWidget() == AboutBox;
            state.focus = QApplication::focusWidget();
            state.copyright = control<QLabel>(AboutBox, "Copyright")->text();
            state.frame = AboutBox->frameGeometry();
            state.screen = AboutBox->screen()->availableGeometry();
            state.transientParent = AboutBox->windowHandle()->transientParent();
        },
        closingKey, modifiers);
    return state;
}

// Calls `onPaint` whenever `widget` is painted, until it goes out of scope.
class PaintWatch : public QObject {
  public:
    PaintWatch(QWidget* widget, std::function<void()> onPaint)
        : widget_(widget), onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    bool seen() const { return seen_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            seen_ = true;
            onPaint_();
        }
        return false;
    }

  private:
    QWidget* widget_;
    std::function<void()> onPaint_;
    bool seen_ = false;
};

}  // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void captionsAndFonts();
    void opensModallyAndClosesOnEnter();
    void escapeAndCtrlWCloseToo_data();
    void escapeAndCtrlWCloseToo();
    void sameContentEachTime();
    void mainWindowUnchangedAfterwards();
    void pictureIsSqueezedIntoItsFrame();
    void opensWithoutAPictureWhenItCannotBeDecoded();
    void noticeShowsWithoutActivation();
    void maximiseRequestKeepsTheLayout();
    void textFitsAtTheFontsInUse();
    void everyPartHasAnAccessibleName();
    void isADialogDescribedByWhatItSays();
    void itsLabelsNameThePanel();
};

void TestAboutBox::initTestCase() {
    // As start-up makes them: the box exists, hidden, before the main window
    // is shown, but does its set-up only once the main window has painted.
    auto* application = static_cast<Application*>(qApp);
    application->createForm(Form1, collation_locale::fromEnvironment());
    application->createForm(AboutBox);
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(!AboutBox->isBuilt());
    bool builtAtFirstPaint = true;
    PaintWatch firstPaint(Form1, [&builtAtFirstPaint] {
        builtAtFirstPaint = AboutBox->findChild<QWidget*>() != nullptr;
    });
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(AboutBox->isBuilt());
    QVERIFY(firstPaint.seen());
    QVERIFY(!builtAtFirstPaint);
    QVERIFY(!AboutBox->isVisible());
}

void TestAboutBox::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Panel1") << "Panel1"
                            << "TAboutBox" << QPoint(12, 8) << QSize(318, 181);
    QTest::newRow("ProgramIcon") << "ProgramIcon"
                                 << "Panel1" << QPoint(8, 8) << QSize(65, 81);
    QTest::newRow("ProductName") << "ProductName"
                                 << "Panel1" << QPoint(137, 16) << QSize(124, 24);
    QTest::newRow("Version") << "Version"
                             << "Panel1" << QPoint(176, 48) << QSize(53, 13);
    QTest::newRow("Copyright") << "Copyright"
                               << "Panel1" << QPoint(144, 88) << QSize(123, 39);
    QTest::newRow("Comments") << "Comments"
                              << "Panel1" << QPoint(8, 104) << QSize(72, 52);
    QTest::newRow("OKButton") << "OKButton"
                              << "TAboutBox" << QPoint(146, 198) << QSize(65, 33);
}

void TestAboutBox::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    auto* widget = control<QWidget>(AboutBox, name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->pos(), place);
    QCOMPARE(widget->size(), size);
    QCOMPARE(AboutBox->size(), QSize(342, 249));
    QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
}

void TestAboutBox::captionsAndFonts() {
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
    auto* name = control<QLabel>(AboutBox, "ProductName");
    QCOMPARE(name->text(), QStringLiteral("Quorvel Puzzle"));
    QVERIFY(name->font().bold() && name->font().italic());
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(QFontInfo(name->font()).pixelSize(), 19);
    QCOMPARE(control<QLabel>(AboutBox, "Version")->text(), QStringLiteral("Version 1.1"));
    QCOMPARE(control<QLabel>(AboutBox, "Comments")->text(),
             QStringLiteral("Learn something today -- write a program "));
    auto* ok = control<QPushButton>(AboutBox, "OKButton");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(ok->font().bold() && ok->font().italic());
    QCOMPARE(AboutBox->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(control<QFrame>(AboutBox, "Panel1")->frameShadow(), QFrame::Sunken);
}

void TestAboutBox::opensModallyAndClosesOnEnter() {
    control<QLabel>(AboutBox, "Copyright")->clear();
    const OpenState state = openAndLook(Qt::Key_Return);
    QVERIFY(state.closedByKey);
    QVERIFY(state.visible);
    QVERIFY(state.modal);
    QCOMPARE(state.focus, control<QPushButton>(AboutBox, "OKButton"));
    QCOMPARE(state.copyright, TAboutBox::CopyrightNotice);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->result(), 1);
    QCOMPARE(state.transientParent, Form1->windowHandle());
    QVERIFY(qAbs(state.frame.center().x() - state.screen.center().x()) <= 1);
    QVERIFY(qAbs(state.frame.center().y() - state.screen.center().y()) <= 1);
}

void TestAboutBox::escapeAndCtrlWCloseToo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestAboutBox::escapeAndCtrlWCloseToo() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto* about = control<QPushButton>(Form1, "AboutBtn");
    about->setFocus(Qt::TabFocusReason);
    AboutBox->setResult(1);
    QVERIFY(openAndLook(Qt::Key(key), modifiers).closedByKey);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->result(), 0);
    // The main window's focus is still on "About", where it returns when the
    // window manager activates the window again (not done offscreen).
    QCOMPARE(Form1->focusWidget(), about);
}

void TestAboutBox::sameContentEachTime() {
    const OpenState first = openAndLook();
    // Moved away between showings, and its notice cleared: the next showing
    // centres it again and sets the notice again.
    AboutBox->move(0, 0);
    control<QLabel>(AboutBox, "Copyright")->clear();
    const OpenState second = openAndLook();
    QCOMPARE(second.copyright, first.copyright);
    QCOMPARE(second.frame, first.frame);
    QCOMPARE(second.focus, first.focus);
    QCOMPARE(QApplication::topLevelWidgets().count(AboutBox), 1);
}

void TestAboutBox::mainWindowUnchangedAfterwards() {
    auto* list = control<ListBox>(Form1, "ListBox1");
    QTest::mouseClick(control<QPushButton>(Form1, "OneNineBtn"), Qt::LeftButton);
    const QStringList before = list->lines();
    whileAboutBoxIsOpen([] {
        // The main window takes no input while the box is up.
        QVERIFY(!Form1->isActiveWindow());
        // Through the window system, where modality applies.
        auto* all = control<QPushButton>(Form1, "AllBtn");
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                          all->mapTo(Form1, all->rect().center()));
    });
    QCOMPARE(list->lines(), before);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The same click with the box closed does reach the button.
    auto* all = control<QPushButton>(Form1, "AllBtn");
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                      all->mapTo(Form1, all->rect().center()));
    QCOMPARE(list->count(), 48);
}

void TestAboutBox::pictureIsSqueezedIntoItsFrame() {
    auto* icon = control<QLabel>(AboutBox, "ProgramIcon");
    // The 358 x 480 picture is decoded at the smallest of its full size, a
    // half, a quarter and an eighth that still fills the 65 x 81 frame on
    // the sharpest screen: a quarter at 1x, a half at 2x (CTest runs this at
    // 1x and, as tst_about_box_at_2x, at 2x).
    const qreal ratio = qApp->devicePixelRatio();
    const QMap<qreal, QSize> decodedAt{{1, QSize(90, 120)}, {2, QSize(179, 240)}};
    QVERIFY2(decodedAt.contains(ratio), qPrintable(QString::number(ratio)));
    QCOMPARE(icon->pixmap().size(), decodedAt.value(ratio));
    QVERIFY(icon->hasScaledContents());

    QCOMPARE(icon->grab().toImage().deviceIndependentSize().toSize(), QSize(65, 81));
    // As the box draws it: the picture's four tiles land in the four
    // quarters of its frame, at 8, 8 in the panel at 12, 8.
    const QImage drawn = AboutBox->grab().toImage();
    const QPoint frame(12 + 8, 8 + 8);
    struct Tile {
        QPoint at;
        QColor colour;
    };
    const Tile tiles[] = {{{10, 12}, QColor(200, 40, 40)},
                          {{55, 12}, QColor(40, 150, 60)},
                          {{10, 68}, QColor(40, 70, 190)},
                          {{55, 68}, QColor(230, 140, 20)}};
    for (const Tile& tile : tiles) {
        const QColor seen = drawn.pixelColor((frame + tile.at) * ratio);
        QVERIFY2(qAbs(seen.red() - tile.colour.red()) < 30 &&
                     qAbs(seen.green() - tile.colour.green()) < 30 &&
                     qAbs(seen.blue() - tile.colour.blue()) < 30,
                 qPrintable(seen.name()));
    }
}

void TestAboutBox::opensWithoutAPictureWhenItCannotBeDecoded() {
    QTemporaryFile broken;
    QVERIFY(broken.open());
    broken.write("\xff\xd8\xff\xe0 this is not really a JPEG");
    broken.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^About picture not shown: .+"));
    TAboutBox box(nullptr, broken.fileName());
    QVERIFY(control<QLabel>(&box, "ProgramIcon")->pixmap().isNull());
    // Nor does it describe a picture that is not there.
    QVERIFY(QAccessible::queryAccessibleInterface(control<QLabel>(&box, "ProgramIcon"))
                ->text(QAccessible::Description)
                .isEmpty());
    QVERIFY(!box.summary().contains(QStringLiteral("picture")));
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    QCOMPARE(box.exec(), 1);
}

void TestAboutBox::noticeShowsWithoutActivation() {
    // As on a compositor that shows the box without handing it the focus:
    // no activation event reaches it. Every frame of the label, from the
    // first, shows the notice; it is never drawn blank and then filled in.
    struct NoActivation : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            return event->type() == QEvent::WindowActivate;
        }
    } noActivation;
    auto* copyright = control<QLabel>(AboutBox, "Copyright");
    for (int showing = 0; showing < 2; ++showing) {
        copyright->clear();
        QStringList drawn;
        PaintWatch paints(copyright, [&drawn, copyright] { drawn << copyright->text(); });
        AboutBox->installEventFilter(&noActivation);
        AboutBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        QTRY_VERIFY(paints.seen());
        AboutBox->hide();
        AboutBox->removeEventFilter(&noActivation);
        QCOMPARE(drawn.first(), TAboutBox::CopyrightNotice);
        QCOMPARE(drawn.count(TAboutBox::CopyrightNotice), drawn.count());
    }
    // The offscreen platform leaves the focus on a hidden window; give it back.
    Form1->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
}

void TestAboutBox::maximiseRequestKeepsTheLayout() {
    QSize sizeAfterwards;
    Qt::WindowStates stateAfterwards;
    bool restored = false;
    whileAboutBoxIsOpen([&sizeAfterwards, &stateAfterwards, &restored] {
        // As the title bar Qt draws on Wayland asks.
        AboutBox->windowHandle()->setWindowStates(Qt::WindowMaximized);
        restored = QTest::qWaitFor([] {
            return !(AboutBox->windowState() & Qt::WindowMaximized) &&
                   AboutBox->maximumSize() == QSize(342, 249);
        });
        sizeAfterwards = AboutBox->size();
        stateAfterwards = AboutBox->windowState();
    });
    QVERIFY(restored);
    QCOMPARE(stateAfterwards & Qt::WindowMaximized, Qt::WindowNoState);
    QCOMPARE(sizeAfterwards, QSize(342, 249));
    QCOMPARE(AboutBox->maximumSize(), QSize(342, 249));
    QCOMPARE(control<QWidget>(AboutBox, "OKButton")->geometry(), QRect(146, 198, 65, 33));
}

void TestAboutBox::textFitsAtTheFontsInUse() {
    for (const char* name : {"ProductName", "Version"}) {
        auto* label = control<QLabel>(AboutBox, name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        QVERIFY2(label->fontMetrics().height() <= label->height(), name);
    }
    control<QLabel>(AboutBox, "Copyright")->setText(TAboutBox::CopyrightNotice);
    for (const char* name : {"Copyright", "Comments"}) {
        auto* label = control<QLabel>(AboutBox, name);
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), name);
    }
    auto* ok = control<QPushButton>(AboutBox, "OKButton");
    QVERIFY(ok->fontMetrics().horizontalAdvance(ok->text()) < ok->width());
}

void TestAboutBox::everyPartHasAnAccessibleName() {
    for (const char* name :
         {"Panel1", "ProgramIcon", "ProductName", "Version", "Copyright", "Comments", "OKButton"}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(control<QWidget>(AboutBox, name));
        QVERIFY2(accessible != nullptr, name);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), name);
    }
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(control<QWidget>(AboutBox, "ProgramIcon"));
    QVERIFY(picture->text(QAccessible::Description).contains(QStringLiteral("operators")));
}

void TestAboutBox::isADialogDescribedByWhatItSays() {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    whileAboutBoxIsOpen([&] {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(AboutBox);
        role = box->role();
        name = box->text(QAccessible::Name);
        description = box->text(QAccessible::Description);
    });
    QCOMPARE(role, QAccessible::Dialog);
    QCOMPARE(name, QStringLiteral("About"));
    // Read after the name when the box opens.
    QCOMPARE(description, QStringLiteral("Quorvel Puzzle. Version 1.1. ") +
                              TAboutBox::CopyrightNotice +
                              QStringLiteral(". Learn something today -- write a program. Program "
                                             "picture: Four coloured tiles showing the operators "
                                             "plus, minus, times and divide."));
}

void TestAboutBox::itsLabelsNameThePanel() {
    auto* panel = control<QWidget>(AboutBox, "Panel1");
    QAccessibleInterface* accessiblePanel = QAccessible::queryAccessibleInterface(panel);
    QCOMPARE(accessiblePanel->role(), QAccessible::Grouping);
    QStringList labelledBy;
    for (const auto& [label, relation] : accessiblePanel->relations(QAccessible::Label)) {
        labelledBy << label->object()->objectName();
    }
    QCOMPARE(labelledBy, (QStringList{"ProductName", "Version", "Copyright", "Comments"}));
    // No label is left unrelated, for a screen reader to read on its own
    // (or, with fewer than three words, to skip) instead of the description.
    for (QLabel* label : AboutBox->findChildren<QLabel*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        if (accessible->role() == QAccessible::Graphic) {
            continue;
        }
        const auto labels = accessible->relations(QAccessible::Labelled);
        QVERIFY2(labels.size() == 1 && labels.first().first == accessiblePanel,
                 qPrintable(label->objectName()));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(control<QLabel>(AboutBox, "ProgramIcon"))->role(),
        QAccessible::Graphic);
}

QUORVEL_TEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
