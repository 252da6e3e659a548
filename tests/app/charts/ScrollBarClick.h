#pragma once
// A user's click on a scroll bar's lower (or right-hand) arrow: press and release, 7 pixels in, 5 above the end.
#include "app/charts/scrollbar/ScrollBar.h"

#include <QApplication>
#include <QMouseEvent>

inline void ClickLowerArrow(ScrollBar& bar)
{
    const QPoint lowerArrow(7, bar.height() - 5);
    QMouseEvent press(QEvent::MouseButtonPress, lowerArrow, bar.mapToGlobal(lowerArrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, lowerArrow, bar.mapToGlobal(lowerArrow), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}
