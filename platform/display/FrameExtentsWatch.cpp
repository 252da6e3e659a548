/*
 * Watches one top-level window's frame extents on X11. The constructor takes the X connection and
 * interns the atom. The filter is installed only when the atom is nonzero, so without X11 nothing
 * is watched and Reported gives nothing. Once installed, the filter sees every native event in the
 * application. It picks out property changes of that atom on the watched window and queues
 * `changed` through the event loop instead of calling it inside the filter. Reported asks the
 * server for the property directly, with a blocking round trip.
 */
#include "platform/display/FrameExtentsWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

xcb_connection_t* X11Connection()
{
    // qGuiApp is null before the application object exists, and the native interface is null on
    // any platform other than xcb.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

uint32_t FrameExtentsAtom(xcb_connection_t* connection)
{
    if (!connection)
        return 0;
    constexpr char kName[] = "_NET_FRAME_EXTENTS";
    // With only_if_exists set to 0 the server creates the atom if it is missing, so a nonzero atom
    // does not mean the window manager sets the property.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(kName), kName);
    // Waits for the server's reply; an error leaves it null and the watch inactive.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const uint32_t atom = reply->atom;
    // xcb replies are allocated with malloc and belong to the caller.
    std::free(reply);
    return atom;
}

}  // namespace

FrameExtentsWatch::FrameExtentsWatch(QWidget* window, std::function<void()> changed)
    : m_window(window), m_changed(std::move(changed)), m_connection(X11Connection()),
      m_extentsAtom(FrameExtentsAtom(static_cast<xcb_connection_t*>(m_connection)))
{
    if (m_extentsAtom)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

std::optional<QMargins> FrameExtentsWatch::Reported() const
{
    // This is zero until the widget has a native window.
    const xcb_window_t window = m_window->internalWinId();
    if (!m_extentsAtom || !window)
        return std::nullopt;
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, m_extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> reported;
    // An absent property or one of another format or length gives no report.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
        // left, right, top, bottom
        const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the property's left, right, top, bottom
        // order is reordered: {4, 4, 30, 4} becomes left 4, top 30, right 4, bottom 4.
        reported = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
    std::free(reply);
    return reported;
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Clearing bit 0x80 keeps events delivered through SendEvent, which carry that bit.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->atom != m_extentsAtom || property->window != m_window->internalWinId())
        return false;
    // With m_window as the context, the call is dropped if the window is deleted before the queue
    // reaches it.
    QMetaObject::invokeMethod(m_window, m_changed, Qt::QueuedConnection);
    // Returning false leaves the event for Qt to process as usual.
    return false;
}

}  // namespace platform
