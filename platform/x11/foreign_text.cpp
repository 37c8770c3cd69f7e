// Chooses the X selection behind a paste or a drop and reads it on the
// program's own connection, where Qt would wait five seconds for each answer.
#include "platform/x11/foreign_text.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace foreign_text {
namespace {

// Sorts pasted, dropped and dragged data by where it comes from, and asks another program for its
// text only where a wait can be bounded. originOf gives the Origin, which the caller then hands to
// offersText and read; they trust it and don't look at the platform again. Both either use the
// QMimeData directly or go through x_selection by selection name. dragged takes no Origin and
// decides by platform alone, while dragsEntered keeps a separate running count, fed by a native
// event filter.
const QByteArray dragSelection = QByteArrayLiteral("XdndSelection");

QByteArray selectionOf(Origin origin) {
    switch (origin) {
        case Origin::Clipboard:
            return QByteArrayLiteral("CLIPBOARD");
        case Origin::Selection:
            return QByteArrayLiteral("PRIMARY");
        case Origin::Drag:
            return dragSelection;
        case Origin::Own:
            break;
    }
    // Own has no selection to name; offersText and read return for it before they get here.
    return {};
}

// UTF-8 takes four bytes at most for each character.
qsizetype bytesFor(qsizetype characters) { return 4 * (std::max<qsizetype>(characters, 0) + 1); }

// Data the program has already: all of it, since nothing waits for it.
Text held(const QMimeData* data) {
    if (!data->hasText()) {
        // A default Text carries the outcome NoText.
        return {};
    }
    return {Text::Outcome::Got, data->text(), false};
}

// Counts the XdndEnter messages that reach the program's windows.
class DragEnters : public QAbstractNativeEventFilter {
  public:
    explicit DragEnters(xcb_connection_t* connection) {
        const char name[] = "XdndEnter";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        enter_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as XdndEnter is: 161 & ~0x80 gives
        // 33, XCB_CLIENT_MESSAGE. Without the mask it would not match.
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
            static_cast<const xcb_client_message_event_t*>(message)->type == enter_) {
            ++count_;
        }
        // Counting must not consume the message, since Qt still needs it to handle the drag.
        return false;
    }

    quint64 count() const { return count_; }

  private:
    xcb_atom_t enter_ = XCB_ATOM_NONE;
    quint64 count_ = 0;
};

}  // namespace

// The first call installs the filter and returns 0, so a value means something only when compared
// with an earlier one.
quint64 dragsEntered() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return 0;
    }
    // Lives as long as the application object it filters for.
    static DragEnters* enters = nullptr;
    if (enters == nullptr) {
        enters = new DragEnters(x11->connection());
        qGuiApp->installNativeEventFilter(enters);
        QObject::connect(qGuiApp, &QObject::destroyed, [] {
            delete enters;
            // Cleared so that a later application object gets a new filter, counting from 0 again.
            enters = nullptr;
        });
    }
    return enters->count();
}

Origin originOf(const QMimeData* data, bool fromAnotherProgram) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return Origin::Own;
    }
    if (fromAnotherProgram) {
        return Origin::Drag;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Compares pointers, not contents: a copy of the clipboard's data falls through to Own.
    if (!clipboard->ownsClipboard() && data == clipboard->mimeData(QClipboard::Clipboard)) {
        return Origin::Clipboard;
    }
    if (!clipboard->ownsSelection() && data == clipboard->mimeData(QClipboard::Selection)) {
        return Origin::Selection;
    }
    return Origin::Own;
}

bool offersText(const QMimeData* data, Origin origin, std::chrono::milliseconds within) {
    switch (origin) {
        case Origin::Own:
        // A drag's types come with the drag.
        case Origin::Drag:
            return data->hasText();
        case Origin::Clipboard:
        case Origin::Selection:
            break;
    }
    // A refusal, a missing owner and silence until the deadline all give false here.
    return x_selection::targets(selectionOf(origin), within).text;
}

Text read(const QMimeData* data, Origin origin, std::chrono::milliseconds within,
          qsizetype maxCharacters) {
    switch (origin) {
        case Origin::Own:
            return held(data);
        case Origin::Drag:
            // Only a probe: even a refusal counts as an answer. `within` limits this step alone,
            // and `maxCharacters` isn't applied to a drop.
            if (!x_selection::targets(dragSelection, within).answered) {
                return {Text::Outcome::NoAnswer, {}, false};
            }
            return held(data);
        case Origin::Clipboard:
        case Origin::Selection:
            break;
    }
    // For `maxCharacters` 10 the limit is 4 * 11 = 44 bytes, enough for eleven characters of the
    // widest kind but also for 44 ASCII ones, so the text can be longer than `maxCharacters`.
    return x_selection::read(selectionOf(origin), within, bytesFor(maxCharacters));
}

Text dragged(const QMimeData* data, const QWindow* target, std::chrono::milliseconds within,
             qsizetype maxCharacters) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return held(data);
    }
    // The requesting window is made a child of `target`; with 0 it sits under the root window
    // instead.
    return x_selection::read(dragSelection, within, bytesFor(maxCharacters),
                             target != nullptr ? target->winId() : 0);
}

}  // namespace foreign_text
