#pragma once
// Where a window stands on the screen as the X server has it, not as Qt last thought.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <cstdlib>

// The window's inside in root coordinates; empty where the server cannot tell.
inline QRect WindowOnTheServer(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return {};
    const QSize size(geometry->width, geometry->height);
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    if (!place)
        return {};
    const QRect onTheScreen(QPoint(place->dst_x, place->dst_y), size);
    std::free(place);
    return onTheScreen;
}
