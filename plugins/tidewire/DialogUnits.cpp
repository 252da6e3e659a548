/*
 * Moves a dialog's centre onto the primary screen's centre or onto a window frame's centre, and in
 * the latter case clamps it inside that window's screen.
 */
#include "DialogUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tidewire {

void centreOnScreen(QWidget& dialog)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.geometry();
        frame.moveCenter(screen->geometry().center());
        dialog.move(frame.topLeft());
    }
}

void centreOver(QWidget& dialog, const QWidget* window)
{
    if (!window) {
        centreOnScreen(dialog);
        return;
    }
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(window->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        // right() + 1 is the area's outer edge: a 1920-wide area starting at 0 and a 400-wide
        // frame cap left at 1520, while a frame wider than the area sits at the area's left.
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    }
    dialog.move(frame.topLeft());
}

}  // namespace tidewire
