// The frame's least size and the area its views lay out in. The least size is that of the whole window, title
// bar and borders included, so a screen of that size holds the window; the decorations are known only once the
// window system has framed the window, so the least size of the window's inside follows every change of them.
// A window in its normal state is never larger than the screen's available area, down to the least size:
// brought back from maximised, the window system gives back the size it had before, which for a window first
// shown maximised is the least inside it was made with, too large by its decorations; such a window is made to
// fit and placed on the screen, whichever comes first of the window system's new state and new size. A view
// lays out in the area it gets, and one whose fixed places need more scrolls in it.
#include "app/shell/MainFrame.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// The start nearest to `start` of `length` pixels inside [roomStart, roomStart + roomLength); longer than the
// room, they start where the room starts.
int PlaceInside(int start, int length, int roomStart, int roomLength)
{
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

QScrollArea* CMainFrame::MakeViewArea()
{
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("viewArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

bool CMainFrame::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        ApplyLeastSize();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        ApplyLeastSize();
        FitIntoTheScreen();
        break;
    default:
        break;
    }
    return handled;
}

void CMainFrame::ApplyLeastSize()
{
    const QSize decorations = frameGeometry().size() - geometry().size();
    const QSize least(std::max(0, kMinFrameWidth - decorations.width()),
                      std::max(0, kMinFrameHeight - decorations.height()));
    if (least == minimumSize())
        return;
    setMinimumSize(least);
}

void CMainFrame::FitIntoTheScreen()
{
    const QScreen* shownOn = screen();
    if ((windowState() & kNotNormal) || !shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    const QSize decorations = frameGeometry().size() - geometry().size();
    const QSize inside = size().boundedTo(room.size() - decorations).expandedTo(minimumSize());
    if (inside == size())
        return;
    resize(inside);
    const QSize whole = inside + decorations;
    const QPoint place(PlaceInside(frameGeometry().x(), whole.width(), room.x(), room.width()),
                       PlaceInside(frameGeometry().y(), whole.height(), room.y(), room.height()));
    if (place != frameGeometry().topLeft())
        move(place);
}
