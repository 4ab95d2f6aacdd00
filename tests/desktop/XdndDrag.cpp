/*
 * Plays the source side of an X drag as one blocking sequence: look up the window under a point,
 * announce the drag, wait for its status, then leave or drop and wait for the end. Each step needs
 * the one before it, and a step that fails ends the drag with a fault text. While waiting, the
 * same loop serves requests for the selection, since the target may need the data before it
 * answers. All steps share one connection and one source window.
 */
#include "tests/desktop/XdndDrag.h"

#include "tests/support/Eventually.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr uint32_t XdndVersion = 5;

// xcb hands out replies and events as malloc'ed blocks that the caller frees, so delete must not
// be used on them.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

class DragSource {
public:
    DragSource() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~DragSource()
    {
        // The server has done what was sent once it answers a request sent after it.
        ReplyPtr<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }

    XdndOutcome Drag(const std::string& uriList, int x, int y)
    {
        XdndOutcome outcome;
        // xcb_connect never returns null; a failed connection shows only here.
        if (xcb_connection_has_error(connection_))
            return {"no connection to the X server"};
        const xcb_window_t target = Start(x, y);
        if (target == XCB_NONE)
            return {"no window that takes drags at " + std::to_string(x) + "," + std::to_string(y)};
        // The version sits in the top byte, 5 giving 0x05000000. Bit 0 stays clear, which says
        // that the types follow in the message itself, at most three of them.
        Send(target, "XdndEnter", {source_, XdndVersion << 24, Atom("text/uri-list"), 0, 0});
        // The root coordinates share one word: 100,200 becomes 0x006400C8. A negative y would
        // overwrite the half that holds x.
        Send(target, "XdndPosition",
             {source_, 0, uint32_t(x) << 16 | uint32_t(y), XCB_CURRENT_TIME, Atom("XdndActionCopy")});
        const std::optional<xcb_client_message_event_t> status = Await("XdndStatus", uriList);
        if (!status)
            return {"no status for the drag"};
        outcome.taken = status->data.data32[1] & 1;
        if (!outcome.taken) {
            Send(target, "XdndLeave", {source_, 0, 0, 0, 0});
            return outcome;
        }
        Send(target, "XdndDrop", {source_, 0, XCB_CURRENT_TIME, 0, 0});
        const std::optional<xcb_client_message_event_t> finished = Await("XdndFinished", uriList);
        // The second value sets taken, so a caller can tell this timeout from one before the
        // status.
        if (!finished)
            return {"the drop was not finished", true};
        outcome.finished = true;
        outcome.accepted = finished->data.data32[1] & 1;
        return outcome;
    }

private:
    // Creates the atom if the server lacks it. Each call is a round trip; events that arrive
    // meanwhile stay queued in xcb for Await.
    xcb_atom_t Atom(const char* name)
    {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // Makes the source's window, owns the drag's selection, and finds the top-level window at
    // the point that says it takes drags.
    xcb_window_t Start(int x, int y)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        // The window is never mapped, so the lookup below cannot find it, even at 0,0.
        source_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, source_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, source_, Atom("XdndSelection"), XCB_CURRENT_TIME);
        const ReplyPtr<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, screen->root, screen->root, int16_t(x), int16_t(y)),
            nullptr));
        // No child means that the point lies on the bare root.
        if (!at || at->child == XCB_NONE)
            return XCB_NONE;
        const ReplyPtr<xcb_get_property_reply_t> aware(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, at->child, Atom("XdndAware"), XCB_ATOM_ATOM, 0, 1), nullptr));
        // A missing property, or one of another type, has length 0. The version it holds is not
        // compared.
        return aware && xcb_get_property_value_length(aware.get()) > 0 ? at->child : XCB_NONE;
    }

    // Takes at most five words, the size of data32; words not given stay 0. With an empty event
    // mask the server delivers to the client that created the target.
    void Send(xcb_window_t target, const char* type, std::initializer_list<uint32_t> data)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = Atom(type);
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(connection_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // Waits for the window's message of that type, handing over the URI list whenever the
    // window asks for the drag's data meanwhile.
    std::optional<xcb_client_message_event_t> Await(const char* type, const std::string& uriList)
    {
        const xcb_atom_t awaited = Atom(type);
        const auto deadline = std::chrono::steady_clock::now() + WaitTime(std::chrono::seconds(10));
        while (std::chrono::steady_clock::now() < deadline) {
            const std::unique_ptr<xcb_generic_event_t, FreeReply> event(xcb_poll_for_event(connection_));
            if (!event) {
                // Sleeps until the socket has data, but at most 50 ms, so that the deadline is
                // checked again.
                pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&readable, 1, 50);
                continue;
            }
            // Events sent by a client carry the top bit: 0xA1 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
            const uint8_t kind = event->response_type & 0x7f;
            if (kind == XCB_SELECTION_REQUEST)
                HandOver(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()), uriList);
            if (kind != XCB_CLIENT_MESSAGE)
                continue;
            // Messages of another type are dropped, such as a further XdndStatus while
            // XdndFinished is awaited.
            const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message.type == awaited)
                return message;
        }
        return std::nullopt;
    }

    void HandOver(const xcb_selection_request_event_t& request, const std::string& uriList)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        // None tells the requestor that it was refused, and stays so for any target but the URI
        // list.
        notify.property = XCB_NONE;
        if (request.target == Atom("text/uri-list")) {
            // A requestor that names no property gets the data under the target's name.
            const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
            // The data must be stored before the notify goes out, as the requestor reads it on
            // that event.
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                uint32_t(uriList.size()), uriList.data());
            notify.property = property;
        }
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    // The id sent in every message, to which the target addresses its answers; set by Start.
    xcb_window_t source_ = XCB_NONE;
};

} // namespace

XdndOutcome DragAndDrop(const std::string& uriList, int x, int y) { return DragSource().Drag(uriList, x, y); }
