// The frame's least size and the area its views lay out in. The least size is that of the whole window, title
// bar and borders included, so a screen of that size holds the window; the decorations are known only once the
// window system has framed the window, so the least size of the window's inside follows every change of them.
// A view lays out in the area it gets, and one whose fixed places need more scrolls in it.
#include "app/shell/MainFrame.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>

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
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        ApplyLeastSize();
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
