#pragma once
// The X server as another client sees it (as xwininfo does): whether a window manager runs, where a window and
// the frame the window manager put around it stand, and a round trip through the window manager, after which it
// has handled every request that reached the server before.
#include "tests/support/WaitWithEvents.h"

#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testsupport {

class XOutside
{
public:
    explicit XOutside(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), &m_screenNumber))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
    }

    ~XOutside() { xcb_disconnect(m_connection); }

    XOutside(const XOutside&) = delete;
    XOutside& operator=(const XOutside&) = delete;

    bool Connected() const { return !xcb_connection_has_error(m_connection); }

    // A window manager holds the screen's manager selection (WM_S0).
    bool WindowManagerRuns() const
    {
        const xcb_atom_t selection = Atom("WM_S" + std::to_string(m_screenNumber));
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr),
            &std::free);
        return owner && owner->owner != XCB_WINDOW_NONE;
    }

    struct Sight
    {
        bool viewable = false;
        QRect inside;  // the window's own area on the screen
        QRect frame;   // with what the window manager put around it (the inside where it put nothing)
        bool operator==(const Sight&) const = default;
    };

    Sight Look(xcb_window_t window) const
    {
        Sight sight;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free);
        sight.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        sight.inside = OnTheScreen(window);
        // The frame is the window's ancestor that is a child of the root window.
        xcb_window_t top = window;
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr), &std::free);
            if (!tree || tree->parent == m_root || tree->parent == XCB_WINDOW_NONE)
                break;
            top = tree->parent;
        }
        sight.frame = OnTheScreen(top);
        return sight;
    }

    // Sends the window manager a request that it answers (_NET_REQUEST_FRAME_EXTENTS for a window of this
    // client's own) and waits for its answer: by then it has handled what reached the server before.
    bool RoundTripThroughTheWindowManager()
    {
        if (m_probe == XCB_WINDOW_NONE) {
            m_probe = xcb_generate_id(m_connection);
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        }
        const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
        xcb_delete_property(m_connection, m_probe, extents);
        xcb_client_message_event_t request;
        std::memset(&request, 0, sizeof request);
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = m_probe;
        request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(m_connection);
        bool answered = false;
        const bool ended = WaitWithEvents(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                        const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                        answered |= change->window == m_probe && change->atom == extents &&
                                    change->state == XCB_PROPERTY_NEW_VALUE;
                    }
                    std::free(event);
                }
                return answered || xcb_connection_has_error(m_connection);
            },
            std::chrono::seconds(60));
        return ended && answered;
    }

private:
    xcb_atom_t Atom(const std::string& name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.c_str()), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QRect OnTheScreen(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
            xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                                            nullptr),
            &std::free);
        if (!geometry || !place)
            return {};
        // The window's border, where it has one, is part of what shows.
        const int border = geometry->border_width;
        return QRect(place->dst_x - border, place->dst_y - border, geometry->width + 2 * border,
                     geometry->height + 2 * border);
    }

    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_probe = XCB_WINDOW_NONE;
};

}  // namespace testsupport
