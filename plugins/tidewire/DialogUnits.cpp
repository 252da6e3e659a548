#include "DialogUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tidewire {

void centreOnScreen(QWidget& dialog)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.geometry();
        frame.moveCenter(screen->geometry().center());
        dialog.move(frame.topLeft());
    }
}

}  // namespace tidewire
