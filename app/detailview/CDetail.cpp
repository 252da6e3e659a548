/*
 * Shows the detail charts of the current data source's day and turns mouse, wheel and scrollbar
 * input into changes of the view state held in m_state. That state covers the time window, the
 * channel page, the cursor cross and the zoom icon. A time-window change is passed to the data
 * source through ApplyTimeWindow, then followed by fresh cursor readouts and partial repaints; a
 * page change only repaints. Painting first drops the view state when the global source has
 * changed, then places the two scrollbars created in OnInitialUpdate. Print commands build their
 * job from the same window and layout that the screen shows.
 */
#include "app/detailview/CDetail.h"

#include "app/charts/scrollbar/ScrollBar.h"
#include "app/detailview/DetailReportPrint.h"
#include "app/detailview/DetailScales.h"
#include "app/globals/Globals.h"
#include "app/reports/printing/PrintJob.h"
#include "CIDataIO.h"
#include "FrameRequest.h"
#include "platform/draw/QPainterContext.h"
#include "platform/messaging/MessageTarget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace {

constexpr unsigned kPrintCommand = static_cast<unsigned>(PrintCommand::Print);
constexpr unsigned kPrintDirectCommand = static_cast<unsigned>(PrintCommand::PrintDirect);
constexpr unsigned kPrintPreviewCommand = static_cast<unsigned>(PrintCommand::PrintPreview);
// One notch of a standard mouse wheel reports an angle delta of 120.
constexpr int kWheelStep = 120;
// The zoom icon stays for this long after the last wheel event.
constexpr int kZoomIconMilliseconds = 3000;
constexpr uint32_t kBarBackColor = 0xFFEFCE;  // RGB(206, 239, 255)

}  // namespace

CDetail::CDetail(QWidget* frame, COperateXML store, platform::PrinterCatalog* printers)
    : CView(frame),
      m_store(std::move(store)),
      m_printers(printers),
      m_timePlaceholder(new QWidget(this)),
      m_channelPlaceholder(new QWidget(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_timePlaceholder->setObjectName(QString::number(IDC_DETAIL_TIME_PLACEHOLDER));
    m_channelPlaceholder->setObjectName(QString::number(IDC_DETAIL_CHANNEL_PLACEHOLDER));
    // These are starting positions only; PlaceTimeBar and PlaceChannelBar move the placeholders
    // after each paint.
    m_timePlaceholder->setGeometry(0, height() - 13, width(), 12);
    m_channelPlaceholder->setGeometry(width() - 15, 0, 15, height());
    // Single-shot, so each wheel event that restarts it pushes the icon's removal further back.
    m_zoomTimer.setSingleShot(true);
    connect(&m_zoomTimer, &QTimer::timeout, this, [this] { OnZoomTimer(); });
}

void CDetail::OnInitialUpdate()
{
    m_timeBar = new ScrollBar();
    m_timeBar->Create(0x50000100, this, m_timePlaceholder, IDC_DETAIL_TIME_BAR, true);
    m_channelBar = new ScrollBar();
    m_channelBar->Create(0x50000101, this, m_channelPlaceholder, IDC_DETAIL_CHANNEL_BAR, false);
    // The channel bar is hidden here and appears only after a paint finds more than one page.
    m_channelBar->hide();
    for (ScrollBar* bar : {m_timeBar, m_channelBar}) {
        bar->SetBackColor(kBarBackColor);
        bar->SetGreyMarks(1);
    }
    // The handlers ignore their arguments and read the position straight from the bar.
    m_timeBar->SetHandler([this](uint32_t, int, int, ScrollBar* bar) { OnTimeScroll(bar->GetPos()); });
    m_channelBar->SetHandler([this](uint32_t, int, int, ScrollBar* bar) { OnChannelScroll(bar->GetPos()); });
}

void CDetail::OnReplaced()
{
    // Stopping the timer and clearing the handlers keeps late timeouts and scroll callbacks from
    // reaching this view once it has been replaced.
    m_zoomTimer.stop();
    for (ScrollBar* bar : {m_timeBar, m_channelBar})
        if (bar)
            bar->SetHandler({});
}

bool CDetail::OnCommand(unsigned commandId)
{
    // Returning false leaves any other command to the caller; without data a print command still
    // counts as handled.
    if (commandId != kPrintCommand && commandId != kPrintDirectCommand && commandId != kPrintPreviewCommand)
        return false;
    if (!gpData)
        return true;
    DetailReportPrint job(*gpData, m_store, m_state.window, m_state.layoutBits, gDayHasDetail != 0, gDayDate,
                          m_printers);
    RunPrintCommand(job, static_cast<PrintCommand>(commandId), this);
    // The sources keep the plot of the last band drawn: the screen draws its own again before any readout.
    update();
    return true;
}

void CDetail::ForgetStateOfOtherData()
{
    // A change of source is detected by comparing pointers, and the window, the page and the
    // 1-based page number are reset.
    if (m_shownSource == gpData)
        return;
    m_shownSource = gpData;
    m_state.window.Reset();
    m_state.scrollPos = 0;
    m_state.firstNumber = 1;
}

void CDetail::paintEvent(QPaintEvent*)
{
    // The reset runs before drawing so that a new source is never drawn with the old source's
    // window.
    ForgetStateOfOtherData();
    {
        // The inner scope ends the painter before the scrollbars are moved.
        platform::QPainterContext dc(static_cast<QPaintDevice&>(*this), false);
        PaintDetailScreen(dc, m_state, width(), height(), gpData, m_store, gDayHasDetail != 0);
    }
    if (gpData) {
        PlaceTimeBar();
        PlaceChannelBar();
    }
    // After the first paint one more is requested; firstPaintDone stops this from repeating.
    if (!m_state.firstPaintDone) {
        m_state.firstPaintDone = true;
        update();
    }
}

void CDetail::PlaceTimeBar()
{
    if (!m_timeBar)
        return;
    const int hours = m_state.window.HoursShown();
    if (gSystemSettings.isShowScroll == 0 || hours <= 0 || hours > 24) {
        m_timeBar->hide();
        return;
    }
    // With 6 hours shown, the bar runs from 0 to 18 and its position is the window's start hour.
    m_timeBar->SetRange(0, 24 - hours, false);
    m_timeBar->SetPos(m_state.window.StartHour(), true);
    const QRect place(kPlotLeft, height() - 13, width() - 220, 12);
    m_timePlaceholder->setGeometry(place);
    m_timeBar->setGeometry(place);
    m_timeBar->SetPlacement(place.x(), place.y(), place.width(), place.height());
    m_timeBar->show();
}

void CDetail::PlaceChannelBar()
{
    if (!m_channelBar)
        return;
    if (m_state.pageCount <= 1 || gSystemSettings.isShowScroll == 0) {
        m_channelBar->hide();
        return;
    }
    // With 3 pages, the range is 0 to 2 and the position is the current page.
    m_channelBar->SetRange(0, m_state.pageCount - 1, false);
    m_channelBar->SetPos(m_state.scrollPos, true);
    const QRect place(width() - 12, 50, 15, height() - 30 - 40);
    m_channelPlaceholder->setGeometry(place);
    m_channelBar->setGeometry(place);
    m_channelBar->SetPlacement(place.x(), place.y(), place.width(), place.height());
    m_channelBar->show();
}

void CDetail::OnTimeScroll(int position)
{
    if (!gpData)
        return;
    m_timeBar->setFocus();
    m_state.window.ScrollTo(position, gDayHasDetail != 0);
    ApplyTimeWindow();
    // The repaint leaves out the left 160 pixels, the right scrollbar strip and the time bar.
    update(QRect(QPoint(160, 0), QPoint(width() - 15, height() - 13)));
}

void CDetail::OnChannelScroll(int position)
{
    m_state.scrollPos = position;
    // firstNumber is kept one above the scroll position, so position 0 shows page number 1.
    m_state.firstNumber = position + 1;
    update(0, 0, width() - 15, height() - 15);
}

void CDetail::ApplyTimeWindow()
{
    // Without a window the data source keeps its own.
    if (gpData && m_state.window.HasWindow())
        gpData->SetTimeWindow(m_state.window.StartHour(), m_state.window.HoursShown());
}

QRect CDetail::LaterButton() const
{
    // Both step buttons follow gFlowStripTop, so they move with the flow strip.
    const int top = gFlowStripTop;
    return QRect(QPoint(kPlotLeft - 30, top + 28), QPoint(kPlotLeft - 5, top + 48));
}

QRect CDetail::EarlierButton() const
{
    const int top = gFlowStripTop;
    return QRect(QPoint(kPlotLeft - 30, top + 58), QPoint(kPlotLeft - 5, top + 78));
}

QRect CDetail::BackIcon() const
{
    return QRect(QPoint(width() - 20, 2), QPoint(width() - 1, 27));
}

void CDetail::InvalidateReadouts()
{
    update(QRect(QPoint(160, 0), QPoint(width() - 20, height() - 13)));
    update(QRect(QPoint(width() - 100, 36), QPoint(width() - 20, height() - 13)));
}

void CDetail::UpdateHandCursor(const QPoint& point)
{
    const bool overButton = BackIcon().contains(point) || LaterButton().contains(point) ||
                            EarlierButton().contains(point);
    setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CDetail::ReadCursor(const QPoint& point)
{
    // Points at x 100 or less are ignored; the three calls pass 1, 3 and 2 in that order.
    if (point.x() > 100 && gpData) {
        gpData->UpdateCursorReadout(point.x(), point.y(), 1);
        gpData->UpdateCursorReadout(point.x(), point.y(), 3);
        gpData->UpdateCursorReadout(point.x(), point.y(), 2);
        InvalidateReadouts();
    }
}

bool CDetail::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CView::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // When the pointer is inside a cut-off value's box, its full text is shown as a tooltip;
    // elsewhere any tooltip is hidden and the event still counts as handled.
    for (const platform::CutText& value : m_state.elidedValues)
        if (value.box.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), value.text, this, value.box);
            return true;
        }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void CDetail::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    ReadCursor(point);
    UpdateHandCursor(point);
    // The cross position is stored so that a later window step can read the cursor again at the
    // same screen point.
    m_state.crossX = point.x();
    m_state.crossY = point.y();
    CView::mouseMoveEvent(event);
}

void CDetail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !gpData) {
        CView::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // The earlier and later buttons act only when the day has detail data, and a step that moved
    // nothing leaves the readouts as they are.
    if (gDayHasDetail) {
        bool moved = false;
        if (LaterButton().contains(point)) {
            moved = m_state.window.StepLater();
            InvalidateReadouts();
        } else if (EarlierButton().contains(point)) {
            moved = m_state.window.StepEarlier();
            InvalidateReadouts();
        }
        if (moved) {
            ApplyTimeWindow();
            ReadCursor(QPoint(m_state.crossX, m_state.crossY));
            update();
        }
    }
    const int plotWidth = m_state.plotWidth;
    // A click inside the plot width and within one strip pitch below y 56 moves the window's
    // cursor, and the readouts are repainted only when PlaceCursor reports a change.
    if (point.x() >= kPlotLeft && point.x() <= kPlotLeft + plotWidth && point.y() >= 56 &&
        point.y() <= 56 + m_state.stripPitch && m_state.window.PlaceCursor(point.x(), kPlotLeft, plotWidth))
        InvalidateReadouts();
    if (BackIcon().contains(point)) {
        // The frame replaces this view when it switches; the switch runs after this event has returned.
        QWidget* frame = window();
        QTimer::singleShot(0, frame, [frame] { platform::SendMessage(frame, WM_SWITCH_VIEW, VIEW_DAILY, 0); });
    }
    CView::mousePressEvent(event);
}

void CDetail::mouseReleaseEvent(QMouseEvent* event)
{
    UpdateHandCursor(event->position().toPoint());
    CView::mouseReleaseEvent(event);
}

void CDetail::wheelEvent(QWheelEvent* event)
{
    // The timer restarts even for a delta too small to count as a step.
    m_zoomTimer.start(kZoomIconMilliseconds);
    m_wheelRemainder += event->angleDelta().y();
    if (m_wheelRemainder > -kWheelStep && m_wheelRemainder < kWheelStep)
        return;
    const bool forward = m_wheelRemainder > 0;
    // Any excess over one step is discarded: two deltas of 60 make one step, and a single delta of
    // 240 also makes only one.
    m_wheelRemainder = 0;
    const QPoint point = event->position().toPoint();
    const int w = width();
    const int h = height();
    if (!gpData)
        return;
    // Wheeling over the plot zooms, forward zooming in.
    if (point.x() > kPlotLeft && point.x() < w - 20 && point.y() > 0 && point.y() < h - 15) {
        m_state.zoomIcon = forward ? 1 : 2;
        if (forward)
            m_state.window.ZoomIn();
        else
            m_state.window.ZoomOut();
        ApplyTimeWindow();
        ReadCursor(point);
        update(100, 20, 51, 51);
        InvalidateReadouts();
    } else if (point.x() > w - 15 && point.x() < w && point.y() > 0 && point.y() < h - 15) {
        if (!forward && m_state.scrollPos < m_state.pageCount - 1 && m_state.firstNumber < m_state.pageCount) {
            ++m_state.scrollPos;
            ++m_state.firstNumber;
        } else if (forward && m_state.scrollPos > 0 && m_state.firstNumber > 0) {
            --m_state.scrollPos;
            --m_state.firstNumber;
        }
        InvalidateReadouts();
    }
}

void CDetail::OnZoomTimer()
{
    // Clearing the icon and repainting everything above the time bar removes the icon three
    // seconds after the last wheel event.
    m_state.zoomIcon = 0;
    update(0, 0, width(), height() - 13);
}
