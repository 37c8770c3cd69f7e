// A title bar for Qt's Wayland plugin that offers only the buttons a window's flags ask for.
// A plugin of its own, loaded by Qt only on Wayland where the client draws the title bars.
#include <QEventPoint>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMargins>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <QtPlugin>

#include <vector>

#include "platform/wayland/title_bar.h"

// Draws the frame and title bar of a Wayland window and answers mouse and touch on them. Qt asks
// the plugin class for a decoration by key, then calls the decoration's margins, paint and
// handlers. Painting and hit testing share one list of buttons and one formula for their places,
// so a button is hit where it is drawn. A mouse press is remembered until the release on a button,
// and what the button does is queued on the window, not done inside the handler.
class QPaintDevice;

// Qt installs no headers for its Wayland plugin's extension points, so the
// two classes a title bar derives from are declared here as
// libQt6WaylandClient 6.4 defines them: the same virtual functions in the
// same order (checked against the library's vtables: 18 and 15 entries),
// and the protected helpers the library exports; no members beyond
// QObject's, as the library keeps its own in QObject's private part. The plugin is built for Qt
// 6.4 only and chosen only where the running Qt is the one it was built with.
namespace QtWaylandClient {

class QWaylandWindow;
// Only pointers to it are handed on to the library's helpers, so its layout is not needed here.
class QWaylandInputDevice;

class Q_DECL_IMPORT QWaylandAbstractDecoration : public QObject {
  public:
    // Written out by hand because Q_OBJECT would have moc define these members a second time,
    // while the library already exports them.
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* className) override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

    enum MarginsType { Full, ShadowsExcluded, ShadowsOnly };

    QWaylandAbstractDecoration();
    ~QWaylandAbstractDecoration() override;
    QWaylandAbstractDecoration(const QWaylandAbstractDecoration&) = delete;
    QWaylandAbstractDecoration& operator=(const QWaylandAbstractDecoration&) = delete;

    void update();
    // The order of the virtual functions fixes their places in the vtable, and the library calls
    // by place. QObject's 12 entries and the table's 2 leading ones make 14; margins, handleMouse,
    // handleTouch and paint bring it to 18. Moving or adding one would make the library call the
    // wrong function.
    virtual QMargins margins(MarginsType marginsType = Full) const = 0;
    QWindow* window() const;
    virtual bool handleMouse(QWaylandInputDevice* inputDevice, const QPointF& local,
                             const QPointF& global, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers) = 0;
    virtual bool handleTouch(QWaylandInputDevice* inputDevice, const QPointF& local,
                             const QPointF& global, QEventPoint::State state,
                             Qt::KeyboardModifiers modifiers) = 0;

  protected:
    virtual void paint(QPaintDevice* device) = 0;

    // Stores the button state that the clicked and released tests below compare the new state
    // with.
    void setMouseButtons(Qt::MouseButtons buttons);
    void startResize(QWaylandInputDevice* inputDevice, Qt::Edges edges, Qt::MouseButtons buttons);
    void startMove(QWaylandInputDevice* inputDevice, Qt::MouseButtons buttons);
    void showWindowMenu(QWaylandInputDevice* inputDevice);
    bool isLeftClicked(Qt::MouseButtons buttons);
    bool isRightClicked(Qt::MouseButtons buttons);
    bool isLeftReleased(Qt::MouseButtons buttons);
};

class Q_DECL_IMPORT QWaylandDecorationPlugin : public QObject {
  public:
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* className) override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

    explicit QWaylandDecorationPlugin(QObject* parent = nullptr);
    ~QWaylandDecorationPlugin() override;

    // The one entry beyond QObject's 14, which makes the 15.
    virtual QWaylandAbstractDecoration* create(const QString& key,
                                               const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient

namespace {

using QtWaylandClient::QWaylandInputDevice;

// None stands both for a point that is on no button and for no press being held.
enum class Button { None, Close, Maximise, Minimise };

// Sized and placed as Qt's own title bar has them, so that the two look
// and are reached alike.
constexpr int TitleHeight = 30;
// Also the width of the strip along the edges where a drag resizes the window.
constexpr int Border = 3;
constexpr int ButtonSize = 18;
constexpr int ButtonSpacing = 5;
constexpr int ButtonsRightMargin = 8;

// Keeps nothing but the pressed button. Flags, size, title and icon are asked of the window on
// each call, so a change in them needs no update here.
class ButtonsThatAct final : public QtWaylandClient::QWaylandAbstractDecoration {
  public:
    QMargins margins(MarginsType type = Full) const override {
        // No shadow is drawn, so the margins with and without shadows are the same. The top margin
        // of 30 already includes the 3 pixels of border.
        return type == ShadowsOnly ? QMargins() : QMargins(Border, TitleHeight, Border, Border);
    }

    bool handleMouse(QWaylandInputDevice* device, const QPointF& local, const QPointF&,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers) override {
        const QRect content = contentRect();
        // The top 3 pixels are left out of the title, so that a drag there resizes the window
        // instead of moving it.
        const bool inTitle = local.y() < TitleHeight && local.y() >= Border &&
                             local.x() >= Border && local.x() < content.right() - Border;
        const bool inside = QRectF(content.marginsRemoved(margins())).contains(local);
        if (inside) {
            // Stored even though the event goes on to the window: a press begun in the contents
            // and dragged onto the title bar must not look like a new click there.
            setMouseButtons(buttons);
            return false;
        }
        if (inTitle) {
            const Button button = buttonAt(local);
            if (button != Button::None) {
                if (isLeftClicked(buttons)) {
                    pressed_ = button;
                } else if (isLeftReleased(buttons)) {
                    // A button acts on release, and only if the press was on the same one:
                    // pressing close and letting go over maximise does nothing.
                    if (pressed_ == button) {
                        act(button);
                    }
                    pressed_ = Button::None;
                }
            } else if (isRightClicked(buttons)) {
                showWindowMenu(device);
            } else if (isLeftClicked(buttons)) {
                startMove(device, buttons);
            }
        } else if (canGrow() && isLeftClicked(buttons)) {
            // Outside both the contents and the title only the border is left. A window of fixed
            // size skips this, so its border does nothing.
            startResize(device, edgesAt(local, content), buttons);
        }
        // Comes last, because the tests above compare the new buttons with the stored ones; stored
        // earlier, a press would no longer count as a click.
        setMouseButtons(buttons);
        return true;
    }

    bool handleTouch(QWaylandInputDevice* device, const QPointF& local, const QPointF&,
                     QEventPoint::State state, Qt::KeyboardModifiers) override {
        // Touch acts on the press itself, without waiting for a release, and covers the full title
        // height. The borders do not resize by touch.
        if (state != QEventPoint::Pressed || local.y() >= TitleHeight) {
            return false;
        }
        const Button button = buttonAt(local);
        if (button != Button::None) {
            act(button);
        } else {
            // A touch carries no mouse buttons, so the left one is named in their place.
            startMove(device, Qt::LeftButton);
        }
        return true;
    }

  protected:
    void paint(QPaintDevice* device) override {
        const QRect content = contentRect();
        const QPalette palette = QGuiApplication::palette();
        const bool active = window()->isActive();
        const QColor text =
            palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        QPainter painter(device);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(content, 3, 3);
        QPainterPath client;
        client.addRect(content.marginsRemoved(margins()));
        // Only the ring between the frame and the contents is filled; the contents' area is left
        // untouched.
        painter.fillPath(frame.subtracted(client), palette.color(QPalette::Window));

        // The title may start at 3 + 5 = 8, or at 8 + 22 + 5 = 35 after an icon.
        int titleLeft = Border + ButtonSpacing;
        const QIcon icon = window()->icon();
        if (!icon.isNull()) {
            icon.paint(&painter, QRect(titleLeft, 4, 22, 22));
            titleLeft += 22 + ButtonSpacing;
        }
        const std::vector<Button> shown = buttons();
        // The last button is the leftmost. Without buttons the index is -1, which gives the right
        // end less 8 plus 5; the clip below takes off the 5 again, so the title stops at the right
        // margin.
        const int buttonsLeft = buttonRect(static_cast<int>(shown.size()) - 1).left();
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(text);
        // Centred over the whole width, as Qt's own, but never under the buttons.
        painter.save();
        // In a narrow window the buttons may begin left of the title's start; the width is then
        // held at 0 and no title shows.
        painter.setClipRect(
            QRect(titleLeft, 0, qMax(0, buttonsLeft - ButtonSpacing - titleLeft), TitleHeight));
        painter.drawText(QRect(0, 0, content.width(), TitleHeight), Qt::AlignCenter,
                         window()->title());
        painter.restore();

        QPen pen(text);
        pen.setWidth(2);
        painter.setPen(pen);
        for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
            const QRectF rect = buttonRect(i);
            switch (shown[static_cast<std::size_t>(i)]) {
                case Button::Close: {
                    // Half the cross's width: 18 / 4.6 is about 3.9 pixels each way from the
                    // centre.
                    const qreal half = rect.height() / 4.6;
                    const QPointF centre = rect.center();
                    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
                    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
                    break;
                }
                case Button::Maximise: {
                    painter.save();
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    // The painter holds a copy of the pen, so restore() brings back the width of 2
                    // for the minimise line although this object stays at 1.
                    pen.setWidth(1);
                    painter.setPen(pen);
                    // Leaves 10 by 8 of the button's 18 by 18. The line drawn one pixel below the
                    // top makes the upper edge look thicker.
                    const QRectF square = rect.adjusted(4, 5, -4, -5);
                    painter.drawRect(square);
                    painter.drawLine(square.topLeft() + QPointF(0, 1),
                                     square.topRight() + QPointF(0, 1));
                    painter.restore();
                    break;
                }
                case Button::Minimise: {
                    const QRectF line = rect.adjusted(5, 5, -5, -5);
                    painter.drawLine(line.bottomLeft(), line.bottomRight());
                    break;
                }
                case Button::None:
                    break;
            }
        }
    }

  private:
    // The whole decorated area from (0, 0), margins included, not the contents alone: a window of
    // 400 by 300 gives 406 by 333. The handlers' local points are measured in it.
    QRect contentRect() const { return QRect(QPoint(), window()->size().grownBy(margins())); }

    // A window is of fixed size when its minimum and maximum sizes are equal.
    bool canGrow() const { return window()->minimumSize() != window()->maximumSize(); }

    // From the right: close, maximise, minimise, each where the window's
    // flags ask for it. A window that sets no hints of its own gets all
    // three, as Qt gives it; maximise only when the window can grow.
    std::vector<Button> buttons() const {
        const Qt::WindowFlags flags = window()->flags();
        // Without this flag the single button hints are not looked at.
        const bool own = flags.testFlag(Qt::CustomizeWindowHint);
        std::vector<Button> shown;
        if (!own || flags.testFlag(Qt::WindowCloseButtonHint)) {
            shown.push_back(Button::Close);
        }
        if ((!own || flags.testFlag(Qt::WindowMaximizeButtonHint)) && canGrow()) {
            shown.push_back(Button::Maximise);
        }
        if (!own || flags.testFlag(Qt::WindowMinimizeButtonHint)) {
            shown.push_back(Button::Minimise);
        }
        return shown;
    }

    // The place of the button `index` counted from the right.
    QRect buttonRect(int index) const {
        // QRect's right() is the last pixel inside, hence the 1. At a width of 406 close starts at
        // 406 - 8 - 18 = 380, maximise at 357 and minimise at 334.
        const int right = contentRect().right() + 1;
        return {right - ButtonsRightMargin - ButtonSize * (index + 1) - ButtonSpacing * index,
                (TitleHeight - ButtonSize) / 2, ButtonSize, ButtonSize};
    }

    // The gaps between buttons belong to none of them, so a press there moves the window.
    Button buttonAt(const QPointF& local) const {
        const std::vector<Button> shown = buttons();
        for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
            if (QRectF(buttonRect(i)).contains(local)) {
                return shown[static_cast<std::size_t>(i)];
            }
        }
        return Button::None;
    }

    // A corner yields two edges: in an area of 406 by 333, the point (404, 331) is past 403 and
    // 330 and gives right and bottom.
    static Qt::Edges edgesAt(const QPointF& local, const QRect& content) {
        Qt::Edges edges;
        if (local.x() < Border) {
            edges |= Qt::LeftEdge;
        } else if (local.x() >= content.right() + 1 - Border) {
            edges |= Qt::RightEdge;
        }
        if (local.y() < Border) {
            edges |= Qt::TopEdge;
        } else if (local.y() >= content.bottom() + 1 - Border) {
            edges |= Qt::BottomEdge;
        }
        return edges;
    }

    // Queued, as Qt's own title bar queues its close: closing a window
    // destroys its title bar, which is still handling the click.
    void act(Button button) const {
        QMetaObject::invokeMethod(
            window(),
            [window = QPointer<QWindow>(window()), button] {
                if (window == nullptr) {
                    return;
                }
                switch (button) {
                    case Button::Close:
                        window->close();
                        break;
                    case Button::Maximise:
                        // Flips only the maximised bit, so the same button restores the window and
                        // other states are kept.
                        window->setWindowStates(window->windowStates() ^ Qt::WindowMaximized);
                        break;
                    case Button::Minimise:
                        window->setWindowState(Qt::WindowMinimized);
                        break;
                    case Button::None:
                        break;
                }
            },
            Qt::QueuedConnection);
    }

    // Where the left button went down, for the mouse only; touch does not use it.
    Button pressed_ = Button::None;
};

// Its Q_OBJECT stands in a source file, so the moc output has to be included at the end, after the
// class.
class ButtonsThatActPlugin final : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID
                      "org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface.5.4" FILE
                      "title_bar.json")

  public:
    QtWaylandClient::QWaylandAbstractDecoration* create(const QString& key,
                                                        const QStringList&) override {
        // Any other key gets null. The name is the one drawOwn() puts in QT_WAYLAND_DECORATION,
        // shared through the header so that the two cannot differ.
        return key == QLatin1String(title_bar::DecorationName) ? new ButtonsThatAct : nullptr;
    }
};

}  // namespace

#include "title_bar_plugin.moc"
