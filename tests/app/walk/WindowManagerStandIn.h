#pragma once
// A stand-in for an X11 window manager, on an X server where none runs: it tells the program's window its state
// (_NET_WM_STATE), its decorations (_NET_FRAME_EXTENTS) and its place and size, one at a time, in the order a test
// chooses, as a window manager does; it speaks to the X server over the program's own connection. As a window
// manager does, it names what it reports in the root window's _NET_SUPPORTED before the program starts
// (`SupportedByTheWindowManager`, for xprop).
#include "tests/support/XWindowPlace.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QStringList>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

class WindowManagerStandIn
{
public:
    // The arguments of xprop that give the root window a _NET_SUPPORTED naming what the stand-in tells.
    static QStringList SupportedByTheWindowManager()
    {
        return {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_SUPPORTED"),
                QStringLiteral("32a"), QStringLiteral("-set"), QStringLiteral("_NET_SUPPORTED"),
                QStringLiteral("_NET_WM_STATE,_NET_WM_STATE_MAXIMIZED_VERT,_NET_WM_STATE_MAXIMIZED_HORZ,"
                               "_NET_FRAME_EXTENTS")};
    }

    explicit WindowManagerStandIn(xcb_window_t window)
        : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
          m_window(window)
    {
    }

    void TellState(bool maximised)
    {
        std::vector<xcb_atom_t> states;
        if (maximised)
            states = {Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            states.size(), states.data());
        xcb_flush(m_connection);
    }

    void TellDecorations(const QMargins& decorations)
    {
        // left, right, top, bottom
        const uint32_t extents[] = {uint32_t(decorations.left()), uint32_t(decorations.right()),
                                    uint32_t(decorations.top()), uint32_t(decorations.bottom())};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, Atom("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
        xcb_flush(m_connection);
    }

    void Place(const QRect& inside)
    {
        const uint32_t values[] = {uint32_t(inside.x()), uint32_t(inside.y()), uint32_t(inside.width()),
                                   uint32_t(inside.height())};
        xcb_configure_window(m_connection, m_window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_connection);
    }

    // The window's inside on the screen as the X server has it now.
    QRect Inside() const { return WindowOnTheServer(m_connection, m_window); }

private:
    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
};
