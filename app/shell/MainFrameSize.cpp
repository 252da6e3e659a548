// The frame's least size and the area its views lay out in. The least size is that of the whole window, title
// bar and borders included, so a screen of that size holds the window; the decorations are known only once the
// window system has framed the window, so the least size of the window's inside follows every change of them,
// taken from the frame of the normal state (FrameFit). They are read from the window manager's own report where
// it makes one (FrameExtentsWatch), else from the window system's: the widget's frame geometry follows a change of
// them only at the window's next move, and a window brought back from maximised may not move at all. A window in
// its normal state is never larger than the screen's available area, down to the least size: brought back from
// maximised, the window system gives back the size it had before, which for a window first shown maximised is
// the least inside it was made with, too large by its decorations; such a window is made to fit and placed on
// the screen at each of the window system's new state, new size and new decorations, whichever order they come
// in: the decorations of the normal state may come last, when the window is already normal in size and state
// (FrameExtentsWatch). A view lays out in the area it gets, and one whose fixed places need more scrolls in it.
#include "app/shell/MainFrame.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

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
        FitToTheDecorations();
        break;
    default:
        break;
    }
    return handled;
}

void CMainFrame::FitToTheDecorations()
{
    ApplyLeastSize();
    FitIntoTheScreen();
}

void CMainFrame::ApplyLeastSize()
{
    const QWindow* handle = windowHandle();
    const QMargins decorations =
        m_frameExtentsWatch.Reported().value_or(handle ? handle->frameMargins() : QMargins());
    m_frameFit.Observe(!(windowState() & kNotNormal), decorations);
    const QSize least = m_frameFit.LeastInside();
    if (least == minimumSize())
        return;
    setMinimumSize(least);
}

void CMainFrame::FitIntoTheScreen()
{
    const QScreen* shownOn = screen();
    if ((windowState() & kNotNormal) || !shownOn)
        return;
    const QRect fitted = m_frameFit.Fitted(geometry(), shownOn->availableGeometry());
    if (fitted != geometry())
        setGeometry(fitted);
}
