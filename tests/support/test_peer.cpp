// The other side the end-to-end tests play against the program: X clients
// that own, serve or drop text, or ping a window, and sockets that accept
// connections and never answer. Every mode ends by itself.
//
//   test_peer own SELECTION[,SELECTION] [FILE]
//       Owns the selections (CLIPBOARD, PRIMARY) and prints "owned". With
//       FILE it hands out that file's bytes as text, in pieces for a large
//       one; without, it ignores every request. Ends when it loses the
//       selections or after 600 s.
//   test_peer read SELECTION
//       Prints the selection's text; status 1 when there is none in 10 s.
//   test_peer ping WINDOW
//       Prints the milliseconds the window's client took to answer a
//       _NET_WM_PING; status 1 when it does not answer in 60 s.
//   test_peer drop WINDOW X Y [FILE]
//       Drags text onto the window at X, Y and drops it, handing out FILE's
//       bytes, or without FILE as a source that never hands over its data.
//       Prints the milliseconds from the drop to the window's XdndFinished,
//       or "refused" and the milliseconds from the drag's arrival to the
//       window's refusal; status 1 when neither comes in 60 s.
//   test_peer move WINDOW X Y FILE
//       The same, but proposing a move, and as a source that hands out
//       FILE's bytes only while the drag moves and is silent from the drop
//       on, as a busy one may be. Prints what the window's XdndStatus
//       offered before the drop and what its XdndFinished says became of
//       the text ("move", "copy", "refused"), and the milliseconds from the
//       drop to the finish.
//   test_peer silent-socket PATH
//       Listens on a Unix socket at PATH, prints "listening" and accepts
//       connections without ever writing, for 600 s.
//   test_peer silent-bus PATH
//       The same, but as a session bus that hangs once it has let a client
//       in: it answers the first line of each connection (the client's
//       authentication) with OK and then never writes again.
//   test_peer silent-display
//       The same on TCP 127.0.0.1, port 6000 + N for the first free display
//       number N from 100; prints N.
#include <xcb/xcb.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Plays the other side of a test through X or a plain socket. The X modes share one shape: a
// Display opens the connection and a window of its own, requests go out, and a loop takes events
// from nextEvent until the awaited one or a deadline comes. own and drop pass events to a Server,
// which answers selection requests and keeps a Transfer for a text still being handed out. The
// socket modes only accept connections. Failures end in die, which writes to standard error and
// exits with status 1, so standard output carries results alone.
[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "test_peer: %s\n", why.c_str());
    std::exit(1);
}

long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// xcb allocates replies and events with malloc, so they must be released with free rather than
// delete. The pointer may be null, and callers test it before use.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Display {
  public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            die("cannot connect to the X server");
        }
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_flush(connection_);
    }
    // Waits for the server to have handled everything sent before leaving:
    // it may drop the last requests of a client that has disconnected, as a
    // drag's XdndLeave sent just before the end, and the window it was for
    // would take the drag to be still over it.
    ~Display() {
        sync();
        xcb_disconnect(connection_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t window() const { return window_; }
    xcb_window_t root() const { return screen_->root; }

    // Waits for the server's answer. The 0 asks the server to create an unknown name, so a name no
    // other client has used yet still gets an atom. Events that arrive during the wait stay in
    // xcb's queue for nextEvent.
    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        if (!reply) {
            die(std::string("cannot intern ") + name);
        }
        return reply->atom;
    }

    // The next event, or none once the deadline has passed.
    Reply<xcb_generic_event_t> nextEvent(Clock::time_point deadline) {
        // The queue is looked at before the socket: xcb may have read events into memory while it
        // waited for a reply, and poll would then sleep although an event is at hand. For the same
        // reason an event already queued is returned even after the deadline.
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                return {event, &std::free};
            }
            // No event and a broken connection both give null above. Without this test a closed
            // socket, which poll reports as ready, would keep the loop spinning until the
            // deadline.
            if (xcb_connection_has_error(connection_) != 0) {
                die("the X connection broke");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The rest is cut to whole milliseconds, so 0.4 ms counts as over. Stopping at zero
            // also keeps a negative timeout from poll, which would take it as waiting without end.
            if (left <= 0ms) {
                return {nullptr, &std::free};
            }
            pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&watched, 1, static_cast<int>(left.count()));
        }
    }

    // Returns once the server has handled every request sent before.
    void sync() {
        Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr),
            &std::free);
    }

    // A server time stamp, from a property change on the peer's own window.
    xcb_timestamp_t now() {
        // Appending zero bytes leaves the property's contents alone but still raises a
        // PropertyNotify that carries the server's time. Other events met while waiting are
        // dropped, so own and drop call this before they take a selection.
        const xcb_atom_t stamp = atom("TEST_PEER_TIME");
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, stamp, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(connection_);
        const auto deadline = Clock::now() + 10s;
        while (auto event = nextEvent(deadline)) {
            // The top bit marks an event sent by a client through SendEvent. It is masked off here
            // and in the other loops so that sent and server-made events compare alike.
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
            }
        }
        die("no time stamp from the X server");
    }

    // Takes at most five values, the room a message of format 32 has; those not given stay zero.
    // With an event mask of 0 the server delivers the message to the client that created the
    // window, whatever events that client selected.
    void sendMessage(xcb_window_t to, xcb_atom_t type, std::initializer_list<uint32_t> data,
                     uint32_t eventMask = 0) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = to;
        message.type = type;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(connection_, 0, to, eventMask, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    xcb_window_t window_;
};

// Gives at least one part and keeps empty ones: "CLIPBOARD,PRIMARY" gives two names, and "A,,B"
// gives "A", an empty name and "B".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Hands out `text` to one requestor, in pieces once it is larger than one
// property should hold (the INCR protocol of ICCCM 2.7.2).
class Transfer {
  public:
    // The limit is inclusive: 65536 bytes still go out in one property, and 65537 start a transfer
    // in pieces.
    static constexpr std::size_t Piece = 64 * 1024;

    Transfer(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const std::string* text)
        : requestor_(requestor), property_(property), type_(type), text_(text) {}

    xcb_window_t requestor() const { return requestor_; }
    xcb_atom_t property() const { return property_; }
    bool done() const { return done_; }

    // Writes the next piece; the first call says INCR when it is large.
    void next(Display& display, xcb_atom_t incr) {
        xcb_connection_t* c = display.connection();
        // For 150000 bytes the first call writes only the INCR mark with the size. The calls that
        // follow, one for each deletion by the requestor, write 65536, 65536 and 18928 bytes, and
        // a last one writes none.
        if (!started_) {
            started_ = true;
            if (text_->size() <= Piece) {
                write(c, text_->data(), text_->size());
                done_ = true;
                return;
            }
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            // The window belongs to another client, so its property deletions are reported only
            // once asked for. This must precede the INCR mark, or a quick requestor could delete
            // the mark unseen and the transfer would stall.
            xcb_change_window_attributes(c, requestor_, XCB_CW_EVENT_MASK, &events);
            const auto size = static_cast<uint32_t>(text_->size());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor_, property_, incr, 32, 1,
                                &size);
            return;
        }
        const std::size_t length = std::min(Piece, text_->size() - sent_);
        write(c, text_->data() + sent_, length);
        sent_ += length;
        // The empty piece tells the requestor that the text is complete. The transfer is therefore
        // not done after the last bytes but one deletion later, when nothing is left and length is
        // 0.
        done_ = length == 0;
    }

  private:
    void write(xcb_connection_t* c, const char* data, std::size_t length) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor_, property_, type_, 8,
                            static_cast<uint32_t>(length), data);
    }

    xcb_window_t requestor_;
    xcb_atom_t property_;
    xcb_atom_t type_;
    // Points into the Server's text_, which must stay in place and unchanged for as long as the
    // transfer runs.
    const std::string* text_;
    std::size_t sent_ = 0;
    bool started_ = false;
    bool done_ = false;
};

// No file and an empty file differ: without one there is no text and the Server stays silent,
// while an empty file gives an empty string, which is handed out as an answer of zero bytes.
std::optional<std::string> contents(const char* file) {
    if (file == nullptr) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        die(std::string("cannot read ") + file);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers requests for the selections it owns: with `text` when it has
// some, and not at all (silent) when it has none.
class Server {
  public:
    // The atoms are fetched once here, so answering a request needs no further round trips for
    // names.
    Server(Display& display, std::optional<std::string> text)
        : display_(display),
          text_(std::move(text)),
          targets_(display.atom("TARGETS")),
          incr_(display.atom("INCR")),
          textTypes_{display.atom("UTF8_STRING"), display.atom("text/plain;charset=utf-8"),
                     display.atom("text/plain"), XCB_ATOM_STRING} {}

    int requests() const { return requests_; }

    // From now on no request is answered; transfers begun go on.
    void silence() { silent_ = true; }

    // Handles the event if it is one of a selection's; says whether it was.
    bool handle(const xcb_generic_event_t* event) {
        const auto type = event->response_type & ~0x80;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->state == XCB_PROPERTY_DELETE) {
                for (Transfer& transfer : transfers_) {
                    if (transfer.requestor() == change->window &&
                        transfer.property() == change->atom) {
                        transfer.next(display_, incr_);
                    }
                }
                std::erase_if(transfers_, [](const Transfer& t) { return t.done(); });
                xcb_flush(display_.connection());
            }
            return true;
        }
        if (type != XCB_SELECTION_REQUEST) {
            return false;
        }
        ++requests_;
        if (text_ && !silent_) {
            answer(reinterpret_cast<const xcb_selection_request_event_t*>(event));
        }
        return true;
    }

  private:
    void answer(const xcb_selection_request_event_t* request) {
        xcb_connection_t* c = display_.connection();
        // A request may name no property, as old clients do; the target's atom then serves as the
        // property's name.
        xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
        if (request->target == targets_) {
            // The list names TARGETS itself first and then the four text types, five atoms in all.
            std::vector<xcb_atom_t> offered{targets_};
            offered.insert(offered.end(), textTypes_.begin(), textTypes_.end());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<uint32_t>(offered.size()),
                                offered.data());
        } else if (std::find(textTypes_.begin(), textTypes_.end(), request->target) !=
                   textTypes_.end()) {
            // The data, or the INCR mark, is written before the notify below, because the
            // requestor reads the property as soon as it is told. A short text is done after this
            // one call and leaves the list at once.
            transfers_.emplace_back(request->requestor, property, request->target, &*text_);
            transfers_.back().next(display_, incr_);
            std::erase_if(transfers_, [](const Transfer& t) { return t.done(); });
        } else {
            // A target that is not offered is refused by naming no property. The notify is still
            // sent, so the requestor learns of it at once instead of timing out.
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        xcb_send_event(c, 0, request->requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }

    Display& display_;
    std::optional<std::string> text_;
    xcb_atom_t targets_;
    xcb_atom_t incr_;
    std::vector<xcb_atom_t> textTypes_;
    std::vector<Transfer> transfers_;
    int requests_ = 0;
    bool silent_ = false;
};

// Takes the time stamp, then the selections, confirms them, and only then prints "owned", so a
// test that waits for that line finds the selections in place. Afterwards it serves requests until
// it loses one or the time is up; both end with status 0.
int own(const std::string& selections, const char* file) {
    Display display;
    Server server(display, contents(file));
    xcb_connection_t* c = display.connection();
    const xcb_timestamp_t since = display.now();
    std::vector<xcb_atom_t> owned;
    for (const std::string& name : split(selections, ',')) {
        const xcb_atom_t selection = display.atom(name.c_str());
        xcb_set_selection_owner(c, display.window(), selection, since);
        owned.push_back(selection);
    }
    for (const xcb_atom_t selection : owned) {
        Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
            &std::free);
        // The server ignores a claim older than the present owner's without reporting an error, so
        // asking who owns the selection is the way to find out.
        if (!owner || owner->owner != display.window()) {
            die("could not take the selection");
        }
    }
    std::puts("owned");
    // Standard output is buffered when it goes to a pipe; unflushed, the line would not reach the
    // waiting test while the loop runs.
    std::fflush(stdout);
    const auto deadline = Clock::now() + 600s;
    while (auto event = display.nextEvent(deadline)) {
        // Losing one of two selections is enough to end, and closing the connection then gives up
        // the other.
        if ((event->response_type & ~0x80) == XCB_SELECTION_CLEAR) {
            return 0;
        }
        server.handle(event.get());
    }
    return 0;
}

// Reads one property of the peer's own window, deleting it.
Reply<xcb_get_property_reply_t> takeProperty(Display& display, xcb_atom_t property) {
    xcb_connection_t* c = display.connection();
    // The 1 deletes the property once it is read, which also tells the owner of a large text to
    // write the next piece. The server deletes only when the whole value was fetched, hence the
    // huge length. It counts units of four bytes, and dividing by 4 keeps the byte count within 32
    // bits.
    return {xcb_get_property_reply(c,
                                   xcb_get_property(c, 1, display.window(), property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr),
            &std::free};
}

// Asks for the text as UTF8_STRING in a property of the peer's own window. A short text is printed
// from the first answer; a large one is gathered and printed only when complete, so a transfer
// that stalls prints nothing. The 10 s cover the whole exchange and do not start anew with each
// piece.
int read(const std::string& selectionName) {
    Display display;
    xcb_connection_t* c = display.connection();
    const xcb_atom_t property = display.atom("TEST_PEER_DATA");
    const xcb_atom_t incr = display.atom("INCR");
    xcb_convert_selection(c, display.window(), display.atom(selectionName.c_str()),
                          display.atom("UTF8_STRING"), property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto deadline = Clock::now() + 10s;
    bool pieces = false;
    std::string text;
    while (auto event = display.nextEvent(deadline)) {
        const auto type = event->response_type & ~0x80;
        if (type == XCB_SELECTION_NOTIFY) {
            // The server itself sends this answer when the selection has no owner, so that case
            // ends here too, without waiting out the deadline.
            if (reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property ==
                XCB_NONE) {
                die("the owner refused to convert the selection");
            }
            auto reply = takeProperty(display, property);
            if (!reply) {
                die("the converted selection could not be read");
            }
            if (reply->type != incr) {
                std::fwrite(xcb_get_property_value(reply.get()), 1,
                            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())),
                            stdout);
                return 0;
            }
            // Taking the INCR mark above has deleted it, which sets the owner going. Property
            // changes seen before this point, such as the writing of the mark itself, are no
            // pieces and are passed over.
            pieces = true;
            xcb_flush(c);
        } else if (type == XCB_PROPERTY_NOTIFY && pieces) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            // Each takeProperty raises a deletion event on this same property. Taken for a piece,
            // it would find nothing to read and end the text too early.
            if (change->atom != property || change->state != XCB_PROPERTY_NEW_VALUE) {
                continue;
            }
            auto reply = takeProperty(display, property);
            xcb_flush(c);
            const int length = reply ? xcb_get_property_value_length(reply.get()) : 0;
            if (length == 0) {
                std::fwrite(text.data(), 1, text.size(), stdout);
                return 0;
            }
            text.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(length));
        }
    }
    die("no text from the selection's owner within 10 s");
}

xcb_window_t windowArgument(const char* text) {
    // Base 0 lets the window be given in decimal or, with a leading 0x, in hexadecimal.
    return static_cast<xcb_window_t>(std::strtoul(text, nullptr, 0));
}

// A window that goes away (its program crashed) answers nothing: say so at once.
void watchForDestruction(Display& display, xcb_window_t target) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The checked form brings an unknown window back as an error right here, where it can be
    // named, instead of as an event in a later loop. Event masks are kept for each client, so the
    // program's own choice for its window is not disturbed.
    const xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(
        display.connection(), target, XCB_CW_EVENT_MASK, &mask);
    if (Reply<xcb_generic_error_t> error(xcb_request_check(display.connection(), cookie),
                                         &std::free);
        error) {
        die("no such window");
    }
}

// The window is compared as well as the type, because ping also watches the root window and so
// hears of other top-level windows being destroyed.
void dieIfDestroyed(const xcb_generic_event_t* event, xcb_window_t target) {
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == target) {
        die("the window was destroyed");
    }
}

int ping(xcb_window_t target) {
    Display display;
    xcb_connection_t* c = display.connection();
    // Qt answers to the root window with one of these masks.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The answer goes to the root window, so the mask has to be set before the ping is sent or a
    // fast answer would be missed.
    xcb_change_window_attributes(c, display.root(), XCB_CW_EVENT_MASK, &mask);
    watchForDestruction(display, target);
    const xcb_atom_t protocols = display.atom("WM_PROTOCOLS");
    const xcb_atom_t pingAtom = display.atom("_NET_WM_PING");
    const xcb_timestamp_t stamp = display.now();
    // The clock starts after the atoms and the time stamp have been fetched, which keeps those
    // round trips out of the printed time.
    const auto start = Clock::now();
    display.sendMessage(target, protocols, {pingAtom, stamp, target});
    const auto deadline = start + 60s;
    while (auto event = display.nextEvent(deadline)) {
        dieIfDestroyed(event.get(), target);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event.get());
        // A client answers by sending the same data back. Stamp and window together tell this
        // ping's answer from those to a window manager's pings, which pass through the root window
        // as well.
        if (answer->type == protocols && answer->data.data32[0] == pingAtom &&
            answer->data.data32[1] == stamp && answer->data.data32[2] == target) {
            std::printf("%ld\n", millisecondsSince(start));
            return 0;
        }
    }
    die("the window did not answer its ping within 60 s");
}

// A move is proposed, and the source falls silent at the drop, when `move`.
int drop(xcb_window_t target, int16_t x, int16_t y, const char* file, bool move = false) {
    Display display;
    Server server(display, contents(file));
    xcb_connection_t* c = display.connection();
    const xcb_atom_t selection = display.atom("XdndSelection");
    const xcb_timestamp_t since = display.now();
    xcb_set_selection_owner(c, display.window(), selection, since);
    watchForDestruction(display, target);
    Reply<xcb_translate_coordinates_reply_t> onRoot(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, target, display.root(), x, y), nullptr),
        &std::free);
    if (!onRoot) {
        die("no such window");
    }
    const uint32_t source = display.window();
    const uint32_t version = 5;
    display.sendMessage(target, display.atom("XdndEnter"),
                        {source, version << 24, display.atom("text/plain;charset=utf-8"),
                         display.atom("UTF8_STRING"), display.atom("text/plain")});
    const uint32_t where = (static_cast<uint32_t>(static_cast<uint16_t>(onRoot->dst_x)) << 16) |
                           static_cast<uint16_t>(onRoot->dst_y);
    const xcb_atom_t moved = display.atom("XdndActionMove");
    const xcb_atom_t copied = display.atom("XdndActionCopy");
    const auto arrived = Clock::now();
    display.sendMessage(target, display.atom("XdndPosition"),
                        {source, 0, where, since, move ? moved : copied});
    const xcb_atom_t status = display.atom("XdndStatus");
    const xcb_atom_t finished = display.atom("XdndFinished");
    const auto name = [&](bool accepted, xcb_atom_t action) {
        return !accepted          ? "refused"
               : action == moved  ? "move"
               : action == copied ? "copy"
                                  : "other";
    };
    xcb_atom_t told = XCB_ATOM_NONE;
    auto deadline = Clock::now() + 60s;
    for (;;) {
        auto event = display.nextEvent(deadline);
        if (!event) {
            die("the window did not answer the drag within 60 s");
        }
        dieIfDestroyed(event.get(), target);
        if (server.handle(event.get())) {
            continue;
        }
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE && message->type == status) {
            if ((message->data.data32[1] & 1) == 0) {
                std::printf("refused %ld\n", millisecondsSince(arrived));
                display.sendMessage(target, display.atom("XdndLeave"), {source});
                return 0;
            }
            told = message->data.data32[4];
            break;
        }
    }
    if (move) {
        server.silence();
    }
    const auto start = Clock::now();
    display.sendMessage(target, display.atom("XdndDrop"), {source, 0, since});
    deadline = start + 60s;
    while (auto event = display.nextEvent(deadline)) {
        dieIfDestroyed(event.get(), target);
        if (server.handle(event.get())) {
            continue;
        }
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE && message->type == finished) {
            if (move) {
                std::printf("%s %s ", name(true, told),
                            name((message->data.data32[1] & 1) != 0, message->data.data32[2]));
            }
            std::printf("%ld\n", millisecondsSince(start));
            return 0;
        }
    }
    die("the window did not finish the drop within 60 s");
}

// Reads up to the end of the first line the client sends, for 5 s at most.
bool firstLineRead(int connection) {
    std::string line;
    const auto deadline = Clock::now() + 5s;
    while (line.find("\r\n") == std::string::npos && Clock::now() < deadline) {
        pollfd watched{connection, POLLIN, 0};
        char bytes[256];
        if (poll(&watched, 1, 100) > 0) {
            const ssize_t got = ::read(connection, bytes, sizeof bytes);
            if (got <= 0) {
                return false;
            }
            line.append(bytes, static_cast<std::size_t>(got));
        }
    }
    return line.find("\r\n") != std::string::npos;
}

// Accepts connections on `listener` and keeps them open, unanswered; with
// `letIn`, answers each one's first line with it first.
int acceptSilently(int listener, const char* letIn = nullptr) {
    std::vector<int> accepted;
    const auto deadline = Clock::now() + 600s;
    while (Clock::now() < deadline) {
        pollfd watched{listener, POLLIN, 0};
        if (poll(&watched, 1, 1000) > 0) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            if (letIn != nullptr && firstLineRead(connection)) {
                [[maybe_unused]] const auto sent = write(connection, letIn, std::strlen(letIn));
            }
            accepted.push_back(connection);
        }
    }
    return 0;
}

int silentSocket(const char* path, const char* letIn = nullptr) {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) {
        die("the socket's path is too long");
    }
    std::strcpy(address.sun_path, path);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        die(std::string("cannot listen on ") + path + ": " + std::strerror(errno));
    }
    std::puts("listening");
    std::fflush(stdout);
    return acceptSilently(listener, letIn);
}

int silentDisplay() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Display 100 means port 6100, and the last one tried, 999, means 6999. A bind that fails, as
    // on a port in use, leaves the socket unbound, so the same one can try the next number.
    for (int number = 100; number < 1000; ++number) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(6000 + number));
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 16) == 0) {
            std::printf("%d\n", number);
            std::fflush(stdout);
            return acceptSilently(listener);
        }
    }
    die("no free display port on 127.0.0.1");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "own" && (argc == 3 || argc == 4)) {
        return own(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (mode == "read" && argc == 3) {
        return read(argv[2]);
    }
    if (mode == "ping" && argc == 3) {
        return ping(windowArgument(argv[2]));
    }
    if (mode == "drop" && (argc == 5 || argc == 6)) {
        return drop(windowArgument(argv[2]), static_cast<int16_t>(std::atoi(argv[3])),
                    static_cast<int16_t>(std::atoi(argv[4])), argc == 6 ? argv[5] : nullptr);
    }
    if (mode == "move" && argc == 6) {
        return drop(windowArgument(argv[2]), static_cast<int16_t>(std::atoi(argv[3])),
                    static_cast<int16_t>(std::atoi(argv[4])), argv[5], true);
    }
    if (mode == "silent-socket" && argc == 3) {
        return silentSocket(argv[2]);
    }
    if (mode == "silent-bus" && argc == 3) {
        return silentSocket(argv[2], "OK 0123456789abcdef0123456789abcdef\r\n");
    }
    if (mode == "silent-display" && argc == 2) {
        return silentDisplay();
    }
    die("usage: test_peer own|read|ping|drop|move|silent-socket|silent-bus|silent-display ... "
        "(see its source)");
}
