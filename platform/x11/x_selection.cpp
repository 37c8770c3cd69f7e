// Converts an X selection to text with ConvertSelection, following ICCCM
// (section 2), on a short-lived connection and an unmapped window of its own.
#include "platform/x11/x_selection.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace x_selection {
namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Requestor {
  public:
    // The window asks from inside `parent` where there is one: a drag's
    // source may serve only the window it drags over or dropped on, and
    // finds it by walking up from the requestor.
    Requestor(Clock::time_point deadline, xcb_window_t parent)
        : connection_(xcb_connect(nullptr, nullptr)), deadline_(deadline) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_,
                          parent != XCB_NONE ? parent : screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        property_ = atom("X_SELECTION_TEXT");
    }
    // Leaving also ends a transfer in pieces half way: the owner gives up on
    // a requestor whose window is gone.
    ~Requestor() { xcb_disconnect(connection_); }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;

    bool usable() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    bool hasOwner(xcb_atom_t selection) {
        Reply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(connection_,
                                          xcb_get_selection_owner(connection_, selection), nullptr),
            &std::free);
        return reply && reply->owner != XCB_NONE;
    }

    // Asks the owner for the selection as `target`. The answer is the
    // property it was put in, XCB_NONE for a refusal, or nothing when the
    // owner stays silent until the deadline. The answer's own target is not
    // compared: Qt's owners put the data's type there, or None when they
    // refuse; the property's type says what the data is (ICCCM 2.2).
    std::optional<xcb_atom_t> convert(xcb_atom_t selection, xcb_atom_t target) {
        xcb_convert_selection(connection_, window_, selection, target, property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        while (auto event = nextEvent()) {
            if ((event->response_type & ~0x80) != XCB_SELECTION_NOTIFY) {
                continue;
            }
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->requestor == window_ && notify->selection == selection) {
                return notify->property;
            }
        }
        return std::nullopt;
    }

    // Takes the converted property off the window: its type and at most
    // `maxBytes` of its value; `more` says whether it held more than that.
    struct Piece {
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        bool more = false;
    };
    Piece take(qsizetype maxBytes) {
        const auto words = static_cast<uint32_t>(std::max<qsizetype>(maxBytes, 0) / 4 + 1);
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                   nullptr),
            &std::free);
        xcb_flush(connection_);
        if (!reply) {
            return {};
        }
        const int length = xcb_get_property_value_length(reply.get());
        Piece piece{reply->type,
                    QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               std::min<qsizetype>(length, maxBytes)),
                    reply->bytes_after > 0 || length > maxBytes};
        return piece;
    }

    // Waits for the owner's next piece of a transfer in pieces (INCR).
    bool awaitPiece() {
        while (auto event = nextEvent()) {
            if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
                continue;
            }
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (change->window == window_ && change->atom == property_ &&
                change->state == XCB_PROPERTY_NEW_VALUE) {
                return true;
            }
        }
        return false;
    }

  private:
    // The next event, or none once the deadline has passed.
    Reply<xcb_generic_event_t> nextEvent() {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                return {event, &std::free};
            }
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (left <= 0 || !usable()) {
                return {nullptr, &std::free};
            }
            pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&watched, 1, static_cast<int>(left));
        }
    }

    xcb_connection_t* connection_;
    Clock::time_point deadline_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
};

// UTF-8 cut at an arbitrary byte: drop a character left incomplete.
QString fromCutUtf8(QByteArray bytes) {
    qsizetype start = bytes.size();
    while (start > 0 && (static_cast<unsigned char>(bytes.at(start - 1)) & 0xC0) == 0x80) {
        --start;
    }
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(bytes.at(start - 1));
        const qsizetype needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (bytes.size() - (start - 1) < needed) {
            bytes.truncate(start - 1);
        }
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

Text read(const QByteArray& selection, std::chrono::milliseconds within, qsizetype maxBytes,
          WId inside) {
    Requestor requestor(Clock::now() + within, static_cast<xcb_window_t>(inside));
    if (!requestor.usable()) {
        return {};
    }
    const xcb_atom_t selectionAtom = requestor.atom(selection.constData());
    if (!requestor.hasOwner(selectionAtom)) {
        return {};
    }
    const xcb_atom_t incr = requestor.atom("INCR");
    const xcb_atom_t latin1 = XCB_ATOM_STRING;
    // The most exact first; plain STRING is Latin-1 (ICCCM 2.7.1).
    const std::array<xcb_atom_t, 3> textTargets{requestor.atom("UTF8_STRING"),
                                                requestor.atom("text/plain;charset=utf-8"), latin1};
    for (const xcb_atom_t target : textTargets) {
        const std::optional<xcb_atom_t> property = requestor.convert(selectionAtom, target);
        if (!property) {
            return {Text::Outcome::NoAnswer, {}, false};
        }
        if (*property == XCB_NONE) {
            continue;
        }
        Requestor::Piece piece = requestor.take(maxBytes);
        // Data of another type than text is no answer to this target.
        if (piece.type != incr &&
            std::find(textTargets.begin(), textTargets.end(), piece.type) == textTargets.end()) {
            continue;
        }
        QByteArray bytes = piece.bytes;
        bool cut = piece.more;
        if (piece.type == incr) {
            // Deleting the INCR property asked for the first piece; an empty
            // piece ends the transfer.
            bytes.clear();
            for (;;) {
                if (!requestor.awaitPiece()) {
                    return {Text::Outcome::NoAnswer, {}, false};
                }
                piece = requestor.take(maxBytes - bytes.size());
                if (piece.bytes.isEmpty() && !piece.more) {
                    break;
                }
                bytes += piece.bytes;
                if (piece.more || bytes.size() >= maxBytes) {
                    cut = true;
                    break;
                }
            }
            piece.type = target;
        }
        QString text = piece.type == latin1 ? QString::fromLatin1(bytes)
                       : cut                ? fromCutUtf8(bytes)
                                            : QString::fromUtf8(bytes);
        return {Text::Outcome::Got, std::move(text), cut};
    }
    return {};
}

Targets targets(const QByteArray& selection, std::chrono::milliseconds within, WId inside) {
    Requestor requestor(Clock::now() + within, static_cast<xcb_window_t>(inside));
    if (!requestor.usable()) {
        return {};
    }
    const xcb_atom_t selectionAtom = requestor.atom(selection.constData());
    if (!requestor.hasOwner(selectionAtom)) {
        return {true, false};
    }
    const std::optional<xcb_atom_t> property =
        requestor.convert(selectionAtom, requestor.atom("TARGETS"));
    if (!property || *property == XCB_NONE) {
        return {property.has_value(), false};
    }
    const Requestor::Piece targets = requestor.take(4096);
    // A list of atoms; some owners give it the type TARGETS.
    if (targets.type != XCB_ATOM_ATOM && targets.type != requestor.atom("TARGETS")) {
        return {true, false};
    }
    const std::vector<xcb_atom_t> text{requestor.atom("UTF8_STRING"),
                                       requestor.atom("text/plain;charset=utf-8"),
                                       requestor.atom("text/plain"), XCB_ATOM_STRING};
    const qsizetype count = targets.bytes.size() / qsizetype(sizeof(xcb_atom_t));
    for (qsizetype i = 0; i < count; ++i) {
        xcb_atom_t offered;
        std::memcpy(&offered, targets.bytes.constData() + i * qsizetype(sizeof offered),
                    sizeof offered);
        if (std::find(text.begin(), text.end(), offered) != text.end()) {
            return {true, true};
        }
    }
    return {true, false};
}

}  // namespace x_selection
