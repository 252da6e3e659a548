/*
 * Puts a scroll-bar model on screen as a Qt widget. Create takes over a placeholder widget's
 * place; the model receives left-button presses and releases, every mouse move and each timer
 * tick, and ScrollBarPainter draws the bar from the model on each repaint. StartTimer and
 * KillTimer keep the caller's timer ids mapped to Qt timer ids, so timerEvent can hand the right
 * id back, and Notify passes scroll codes to the owner's handler as a horizontal or vertical
 * scroll message.
 */
#include "app/charts/scrollbar/ScrollBar.h"

#include "app/charts/scrollbar/ScrollBarPainter.h"
#include "app/charts/scrollbar/ScrollBarPictures.h"
#include "app/charts/scrollbar/ScrollCodes.h"
#include "platform/draw/QPainterContext.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimerEvent>

using namespace platform;

namespace {

constexpr uint32_t verticalStyle = 0x1;
constexpr uint32_t visibleStyle = 0x10000000;

POINT PointOf(const QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    return {point.x(), point.y()};
}

} // namespace

ScrollBar::ScrollBar()
{
    // Mouse tracking delivers moves without a button held, so the hover cursor follows the
    // pointer; the opaque-paint flag tells Qt not to erase the background before painting.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ScrollBar::Create(uint32_t style, QWidget* parent, QWidget* placeholder, int id, bool horizontalArrows)
{
    if (!parent || !placeholder)
        return false;
    // The placeholder's place in the parent's coordinates; the placeholder is hidden and the bar
    // takes its place.
    const QRect place(placeholder->mapTo(parent, QPoint(0, 0)), placeholder->size());
    placeholder->hide();
    m_id = id;
    m_model.SetHorizontal((style & verticalStyle) == 0);
    setParent(parent);
    setGeometry(place);
    // The arrow size comes from the thumb picture of the set chosen by horizontalArrows, whatever
    // the bar's own orientation.
    const QImage& thumb = horizontalArrows ? ScrollBarPictures::Horizontal().thumb : ScrollBarPictures::Vertical().thumb;
    m_model.SetArrowSize(thumb.width(), thumb.height());
    m_model.SetClientRect({0, 0, place.width(), place.height()});
    if (style & visibleStyle)
        show();
    update();
    return true;
}

void ScrollBar::SetRange(int min, int max, bool redraw)
{
    m_model.SetRange(min, max);
    if (redraw)
        update();
}

int ScrollBar::SetPos(int pos, bool redraw)
{
    const int previous = m_model.SetPos(pos);
    if (redraw)
        update();
    return previous;
}

void ScrollBar::SetPlacement(int x, int y, int width, int height)
{
    m_model.SetPlacement(x, y, width, height);
}

// The bar covers the whole widget: an owner that moves it with another breadth than its placeholder's gets a bar
// of that breadth, never a strip beside it that nothing paints.
void ScrollBar::resizeEvent(QResizeEvent*)
{
    m_model.SetClientRect({0, 0, width(), height()});
}

void ScrollBar::paintEvent(QPaintEvent*)
{
    QPainterContext dc(*this, false);
    ScrollBarPainter::Paint(m_model, &dc);
}

void ScrollBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button reaches the model, but the cursor is refreshed after any button.
    if (event->button() == Qt::LeftButton)
        m_model.OnLButtonDown(PointOf(event));
    UpdateCursor();
}

void ScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    m_model.OnMouseMove(PointOf(event));
    UpdateCursor();
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_model.OnLButtonUp(PointOf(event));
    UpdateCursor();
}

void ScrollBar::timerEvent(QTimerEvent* event)
{
    // Timer ids are searched linearly; ticks from timers not in the map go on to QWidget.
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            m_model.OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void ScrollBar::StartTimer(int id, int milliseconds)
{
    // Killing the old timer first keeps a single Qt timer per id when an id is restarted.
    KillTimer(id);
    m_timers[id] = startTimer(milliseconds);
}

void ScrollBar::KillTimer(int id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    killTimer(found->second);
    m_timers.erase(found);
}

void ScrollBar::Notify(int code, int position)
{
    if (m_handler)
        m_handler(m_model.IsHorizontal() ? WM_HSCROLL : WM_VSCROLL, code, position, this);
}

POINT ScrollBar::PointerPosition() const
{
    const QPoint point = mapFromGlobal(QCursor::pos());
    return {point.x(), point.y()};
}

void ScrollBar::UpdateCursor()
{
    setCursor(m_model.Hover() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
