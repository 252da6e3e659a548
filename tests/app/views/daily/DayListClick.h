#pragma once
// A user's click on a row of the daily view's day list (rows of 24 pixels from y 124), with Shift or Ctrl held or
// not.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void ClickDayListRow(QWidget& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint point(400, 124 + 24 * row + 12);
    QMouseEvent press(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, view.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(&view, &release);
}
