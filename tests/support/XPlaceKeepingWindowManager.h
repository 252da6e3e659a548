/*
 * Runs as the screen's window manager so that a test sees how windows are framed and placed
 * without another manager moving them. The constructor asks the server for substructure redirect
 * on the root, which only one client may hold, then takes WM_S0 and starts a thread that polls the
 * connection; Handle sends each event to Frame, Configure, Unframe or TellExtents. Frame records
 * each window with its frame in m_frames, and Configure and Unframe look that map up; only the
 * thread touches it. Check Failure() after construction: when it is not empty, no thread runs.
 */
#pragma once
// A window manager of the test's own on a test's own X server, for the window managers that keep a window where
// its program puts it (openbox moves every dialog it maps wholly onto the screen itself): it frames each window it
// maps with the frame given, its title bar and borders, leaves the window at the place the program asked for (by
// the window's gravity: the window's own place, or its frame's), moves and sizes it as the program asks, and tells
// the frame's extents when asked. It runs on a thread of its own, over a connection of its own, and ends with the
// object.
#include <QMargins>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

class XPlaceKeepingWindowManager
{
public:
    // No screen number is asked for, so the first screen's root is used, which matches the WM_S0
    // selection taken below.
    XPlaceKeepingWindowManager(const QString& display, const QMargins& frame)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr)), m_frame(frame)
    {
        if (xcb_connection_has_error(m_connection)) {
            m_failure = "no connection to the X server";
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // The checked request is waited for here, so a refusal shows at once: the server gives an
        // error when another client already redirects the root's substructure.
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
            xcb_request_check(m_connection, xcb_change_window_attributes_checked(m_connection, m_root,
                                                                                 XCB_CW_EVENT_MASK, &events)),
            &std::free);
        if (refused) {
            m_failure = "another window manager manages the screen";
            return;
        }
        // It holds the screen's manager selection, as a window manager does.
        const xcb_window_t owner = xcb_generate_id(m_connection);
        // A 1x1 input-only window that is never mapped, there only to own the selection.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, owner, Atom("WM_S0"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        // The thread starts only after every step above succeeded; on an early return m_thread is
        // not joinable, and the destructor skips the join.
        m_thread = std::thread([this] { Run(); });
    }

    ~XPlaceKeepingWindowManager()
    {
        // Run reads the flag on each pass, so the thread ends within about one 2 ms pause plus the
        // events still being handled.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // The connection goes only after the thread that uses it has ended; it is closed even when
        // it failed to connect.
        xcb_disconnect(m_connection);
    }

    XPlaceKeepingWindowManager(const XPlaceKeepingWindowManager&) = delete;
    XPlaceKeepingWindowManager& operator=(const XPlaceKeepingWindowManager&) = delete;

    // Empty once it manages the screen, else what went wrong.
    const std::string& Failure() const { return m_failure; }

private:
    void Run()
    {
        // Polling instead of waiting for the next event lets the stop flag be seen while no events
        // come.
        while (!m_stop && !xcb_connection_has_error(m_connection)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                Handle(event);
                std::free(event);
            }
            // Sends the requests the handlers made, which xcb only buffers.
            xcb_flush(m_connection);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Handle(const xcb_generic_event_t* event)
    {
        // The high bit marks an event sent with SendEvent; masking it lets sent client messages,
        // such as a _NET_REQUEST_FRAME_EXTENTS, be handled like the server's own events.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            Frame(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            Configure(*reinterpret_cast<const xcb_configure_request_event_t*>(event));
            break;
        case XCB_UNMAP_NOTIFY:
            // Unmap and destroy notices come for the root's children and for each frame's child;
            // Unframe ignores a window it has not framed, frames included.
            Unframe(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, true);
            break;
        case XCB_DESTROY_NOTIFY:
            Unframe(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window, false);
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Interns the atom anew for each client message, one round trip to the server each.
            if (message->type == Atom("_NET_REQUEST_FRAME_EXTENTS"))
                TellExtents(message->window);
            break;
        }
        default:
            break;
        }
    }

    // Where the frame stands for a window asked at `place`: around it, for a window whose gravity is static (its
    // own place), else with the frame's corner there.
    QPoint FrameAt(xcb_window_t window, QPoint place) const
    {
        // In WM_NORMAL_HINTS the flags word is the first value and the window's gravity the
        // eighteenth; the flag bit says the gravity was given.
        constexpr uint32_t kGravityGiven = 1u << 9;
        constexpr uint32_t kStaticGravity = 10;
        const xcb_atom_t hints = XCB_ATOM_WM_NORMAL_HINTS;
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, hints, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                                   nullptr),
            &std::free);
        // Hints shorter than 18 values, missing ones or another format count as no gravity given,
        // so the frame's corner goes to the place.
        const bool wholeHints = reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 18 * 4;
        const auto* values = wholeHints ? static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) : nullptr;
        // With a left margin of 4 and a top of 24 and the place (100, 200): static gravity puts
        // the frame at (96, 176), so the window stays at (100, 200); any other puts the frame at
        // (100, 200) and the window at (104, 224).
        if (values && (values[0] & kGravityGiven) && values[17] == kStaticGravity)
            return place - QPoint(m_frame.left(), m_frame.top());
        return place;
    }

    void Frame(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        // A window gone before its map request is handled is neither framed nor mapped.
        if (!geometry)
            return;
        const QPoint at = FrameAt(window, QPoint(geometry->x, geometry->y));
        const xcb_window_t frame = xcb_generate_id(m_connection);
        // Values go in the order of their mask bits: background pixel, then event mask; the frame
        // redirects its child's later map and configure requests to this manager.
        const uint32_t values[] = {0x404040, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame, m_root, int16_t(at.x()), int16_t(at.y()),
                          uint16_t(geometry->width + m_frame.left() + m_frame.right()),
                          uint16_t(geometry->height + m_frame.top() + m_frame.bottom()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        const uint32_t noBorder = 0;
        // With no border, the window fills exactly the frame's area inside the margins.
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_BORDER_WIDTH, &noBorder);
        xcb_reparent_window(m_connection, window, frame, int16_t(m_frame.left()), int16_t(m_frame.top()));
        m_frames[window] = frame;
        // The extents are set before mapping, so the program can read them as soon as its window
        // shows.
        TellExtents(window);
        xcb_map_window(m_connection, window);
        xcb_map_window(m_connection, frame);
    }

    void Configure(const xcb_configure_request_event_t& request)
    {
        const auto framed = m_frames.find(request.window);
        // A window not framed gets its request carried out as asked, every field included.
        if (framed == m_frames.end()) {
            // Room for the seven fields a configure request can carry; take fills them in the
            // order of their mask bits, the order the server expects.
            uint32_t values[7];
            int count = 0;
            const auto take = [&](uint16_t flag, uint32_t value) {
                if (request.value_mask & flag)
                    values[count++] = value;
            };
            take(XCB_CONFIG_WINDOW_X, uint32_t(request.x));
            take(XCB_CONFIG_WINDOW_Y, uint32_t(request.y));
            take(XCB_CONFIG_WINDOW_WIDTH, request.width);
            take(XCB_CONFIG_WINDOW_HEIGHT, request.height);
            take(XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width);
            take(XCB_CONFIG_WINDOW_SIBLING, request.sibling);
            take(XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode);
            xcb_configure_window(m_connection, request.window, request.value_mask, values);
            return;
        }
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> frame(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, framed->second), nullptr), &std::free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> inside(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, request.window), nullptr), &std::free);
        if (!frame || !inside)
            return;
        // The frame keeps its place unless the request asks for x or y.
        QPoint at(frame->x, frame->y);
        if (request.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y)) {
            // A coordinate not asked for stays where the window is now: with the frame at (96,
            // 176) and margins 4 and 24, asking only for x = 50 gives (50, 200).
            const QPoint asked(request.value_mask & XCB_CONFIG_WINDOW_X ? request.x : frame->x + m_frame.left(),
                               request.value_mask & XCB_CONFIG_WINDOW_Y ? request.y : frame->y + m_frame.top());
            at = FrameAt(request.window, asked);
        }
        const uint16_t width = request.value_mask & XCB_CONFIG_WINDOW_WIDTH ? request.width : inside->width;
        const uint16_t height = request.value_mask & XCB_CONFIG_WINDOW_HEIGHT ? request.height : inside->height;
        const uint32_t size[] = {width, height};
        // Border width, sibling and stacking in the request are not carried out for a framed
        // window.
        xcb_configure_window(m_connection, request.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        const uint32_t frameRect[] = {uint32_t(at.x()), uint32_t(at.y()),
                                      uint32_t(width + m_frame.left() + m_frame.right()),
                                      uint32_t(height + m_frame.top() + m_frame.bottom())};
        xcb_configure_window(m_connection, framed->second,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameRect);
        // The window learns its place on the screen, as a window manager tells it.
        xcb_configure_notify_event_t told;
        std::memset(&told, 0, sizeof told);
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = told.window = request.window;
        // The server's own notice gives the window's place within its frame; this one gives its
        // place on the screen, the frame's place plus the margins.
        told.x = int16_t(at.x() + m_frame.left());
        told.y = int16_t(at.y() + m_frame.top());
        told.width = width;
        told.height = height;
        xcb_send_event(m_connection, 0, request.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&told));
    }

    // A window withdrawn or gone leaves its frame; a withdrawn one goes back to the screen's root, to be framed
    // anew when it shows again.
    void Unframe(xcb_window_t window, bool withdrawn)
    {
        const auto framed = m_frames.find(window);
        if (framed == m_frames.end())
            return;
        if (withdrawn) {
            // Read before reparenting, so the window goes back to the root at the same place on
            // the screen, or at (0, 0) where that fails.
            std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
                xcb_translate_coordinates_reply(m_connection,
                                                xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
                &std::free);
            xcb_reparent_window(m_connection, window, m_root, place ? place->dst_x : 0, place ? place->dst_y : 0);
        }
        // For a withdrawn window the reparenting comes first; else the window, a child of the
        // frame, would be destroyed with it.
        xcb_destroy_window(m_connection, framed->second);
        m_frames.erase(framed);
    }

    void TellExtents(xcb_window_t window)
    {
        // The order left, right, top, bottom is the one _NET_FRAME_EXTENTS has; replacing the
        // property gives a new-value property notice each time, even where the values are
        // unchanged.
        const uint32_t extents[] = {uint32_t(m_frame.left()), uint32_t(m_frame.right()), uint32_t(m_frame.top()),
                                    uint32_t(m_frame.bottom())};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
    }

    xcb_atom_t Atom(const char* name) const
    {
        // An atom not yet known is made; XCB_ATOM_NONE comes back only where the server gives no
        // reply.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
    QMargins m_frame;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    // Keyed by the framed window; holds only windows mapped through Frame and not yet withdrawn or
    // gone.
    std::map<xcb_window_t, xcb_window_t> m_frames;  // each framed window's frame
    std::string m_failure;
    // Atomic because the destructor sets it on another thread than the one that reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

}  // namespace testsupport
