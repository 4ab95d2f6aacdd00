#include "tests/support/XServer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

struct Connection {
    explicit Connection(const std::string& display) : xcb(xcb_connect(display.c_str(), nullptr))
    {
        root = xcb_connection_has_error(xcb) ? 0 : xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
    }
    // The server may drop what a client sent just before it hung up, such as a close request, so
    // every connection waits for one reply, which the server sends only after all it was sent.
    ~Connection()
    {
        free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
        xcb_disconnect(xcb);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_atom_t Atom(const char* name) const
    {
        // The 0 lets the server create the atom if it does not exist yet. The reply is malloc'ed
        // memory, hence free as the deleter.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, uint16_t(strlen(name)), name), nullptr), &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* xcb;
    xcb_window_t root;
};

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&free)>;

} // namespace

XServer::XServer()
{
    // It writes the display's number to standard output once it takes connections. It must not
    // reset when its last client leaves: a client that connects during the reset is refused, as
    // the video device's second sink was after its first had looked at the display and left.
    server_.start(QStringLiteral("Xvfb"),
                  QStringList{"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    if (!server_.waitForStarted(10000))
        return;
    std::string number;
    while (number.find('\n') == std::string::npos && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput().toStdString();
    if (number.find('\n') != std::string::npos)
        display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer()
{
    server_.terminate();
    if (!server_.waitForFinished(5000))
        server_.kill();
    // After a kill this waits for the process to be gone; if it has already finished, it returns
    // at once.
    server_.waitForFinished(5000);
}

std::vector<uint32_t> XServer::ShownWindows() const
{
    const Connection connection(display_);
    std::vector<uint32_t> shown;
    if (!connection.root)
        return shown;
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection.xcb, xcb_query_tree(connection.xcb, connection.root), nullptr), &free);
    if (!tree)
        return shown;
    // The children lie inside the reply's memory, so tree must outlive the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection.xcb, xcb_get_window_attributes(connection.xcb, children[i]),
                                            nullptr),
            &free);
        // A window destroyed since the tree was read has no attributes and is passed over.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            shown.push_back(children[i]);
    }
    return shown;
}

void XServer::Close(uint32_t window) const
{
    const Connection connection(display_);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = connection.Atom("WM_PROTOCOLS");
    event.data.data32[0] = connection.Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window.
    xcb_send_event(connection.xcb, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb buffers requests, and the connection closes on return, so the event must be flushed out
    // first.
    xcb_flush(connection.xcb);
}

int XServer::ColoursShown(uint32_t window) const
{
    const Connection connection(display_);
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection.xcb, xcb_get_geometry(connection.xcb, window), nullptr), &free);
    if (!geometry)
        return 0;
    const Owned<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection.xcb,
                            xcb_get_image(connection.xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                          geometry->height, ~0u),
                            nullptr),
        &free);
    // The count below takes four bytes for a pixel, so other depths are turned away. A window that
    // is not viewable gives no image.
    if (!image || image->depth != 24)
        return 0;
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    std::set<uint32_t> colours;
    for (int i = 0; i < xcb_get_image_data_length(image.get()) / 4; ++i)
        colours.insert(pixels[i] & 0xffffff);
    return int(colours.size());
}
