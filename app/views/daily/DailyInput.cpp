// The daily view's mouse, wheel and scroll-bar input: selecting days in the list, the left panel's page
// entries and switches, the home icon and the double click that opens a day in the detail view.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "app/reports/dialogs/CDialogShowInfo.h"
#include "app/views/daily/DailyText.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

// One wheel notch in Qt's angle-delta units.
constexpr int kWheelStep = 120;

bool Inside(int v, int low, int high)
{
    // Both bounds are excluded, so Inside(200, 200, 300) is false.
    return low < v && v < high;
}

bool IsAutoOrBilevel()
{
    // False while no data is open.
    return gpData && (gpData->GetDeviceTypeCode() & 0xA0) != 0;
}

QString IndexText(int tenths)
{
    // Tenths print with one decimal, so 57 gives "5.7"; callers never pass a negative value.
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

}  // namespace

bool CCDiaily::InListArea(QPoint point) const
{
    // The list starts at y 124 and to the right of x 200; its right edge is m_panelX on the list
    // page and m_chartOffset further left on chart pages.
    const int right = gDailyPage == 0 ? m_panelX : m_panelX - m_chartOffset;
    return point.y() >= 124 && point.x() > 200 && point.x() < right;
}

int CCDiaily::ClampedDay(int day) const
{
    const int count = gpData ? gpData->GetDayCount() : 0;
    // With no days the result is 0; with 10 days, 14 becomes 9.
    return std::clamp(day, 0, std::max(0, count - 1));
}

void CCDiaily::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The menu opens from y 120 up to m_panelX, an area that leaves out the chart offset.
        if (gpData && point.y() >= 120 && Inside(point.x(), 200, m_panelX))
            RunContextMenu(point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (gpData && InListArea(point))
        OnListPress(point, event->modifiers());
    // The panel check runs after every left press, the list's own included.
    OnPanelPress(point);
}

void CCDiaily::OnListPress(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const int row = RowAt(point.y());
    const int day = gpData->GetFirstVisibleDay() + row;
    // The drag anchor is clamped for the release to compare against; the steps below use the
    // unclamped day.
    m_dragAnchor = ClampedDay(day);
    // Whether the day was selected before this click; selecting its row selects it.
    const bool wasSelected = gpData->IsDaySelected(day);
    // When the source refuses the row, nothing more changes, though the drag anchor is already
    // set.
    if (!gpData->SelectDayAtRow(row))
        return;
    const bool deleted = gpData->IsDayDeleted(day);
    // Shift adds every non-deleted day between the last anchor and this day, 3 to 7 for anchor 3
    // and a click on 7, keeping other selections; a deleted clicked day ends it without moving the
    // anchor.
    if (modifiers & Qt::ShiftModifier) {
        if (deleted)
            return;
        const auto [low, high] = std::minmax(day, m_shiftAnchor);
        for (int d = low; d <= high; ++d)
            if (!gpData->IsDayDeleted(d))
                gpData->SetDaySelected(d, true);
        m_selectAllState = false;
        m_shiftAnchor = day;
        update();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        // Ctrl flips a selected day off and an unselected one on, leaving an unselected deleted
        // day alone.
        if (wasSelected)
            gpData->SetDaySelected(day, false);
        else if (deleted)
            return;
        else
            gpData->SetDaySelected(day, true);
    } else {
        // A plain click clears every other selection first, so a click on a deleted day leaves
        // nothing selected.
        if (gpData->GetSelectedDayCount() > 0)
            gpData->SelectAllDays(false);
        if (deleted) {
            update();
            return;
        }
        gpData->SetDaySelected(day, true);
    }
    m_selectAllState = false;
    m_shiftAnchor = day;
    update();
}

void CCDiaily::OnPanelPress(QPoint point)
{
    const int x = point.x();
    const int y = point.y();
    // The compliant-days switch sits in the box from x 92 to 200 and y 140 to 154.
    if (gpData && Inside(x, 92, 200) && Inside(y, 140, 154))
        ToggleCompliantDays();
    if (Inside(x, 90, 200)) {
        if (Inside(y, 170, 190))
            OnEntry(1);
        else if (Inside(y, 200, 220))
            OnEntry(2);
        else if (Inside(y, 230, 250) && m_fourEntryPanel)
            OnEntry(3);
        else if (Inside(y, 260, 290))
            OnEntry(4);
    }
    if (gpData && Inside(x, 80, 180) && Inside(y, 490, 515))
        ShowPatientInfo();
    // The home icon is the last 25 pixels at the top right.
    if (Inside(y, 5, 27) && Inside(x, m_clientWidth - 25, m_clientWidth))
        SwitchView(VIEW_HOME);
}

// Each entry sets its group and first page; entry 2 opens page 1 for auto or bilevel sources and
// page 7 otherwise, and only entry 3 keeps the page bar visible.
void CCDiaily::OnEntry(int entry)
{
    switch (entry) {
    case 1:
        gDailyPageGroup = 0;
        gDailyPage = 0;
        break;
    case 2:
        gDailyPageGroup = 1;
        gDailyPage = IsAutoOrBilevel() ? 1 : 7;
        m_chartBarShown = false;
        break;
    case 3:
        gDailyPageGroup = 2;
        gDailyPage = 7;
        m_chartBarShown = true;
        break;
    default:
        gDailyPageGroup = 3;
        gDailyPage = 11;
        break;
    }
    if (entry != 3)
        m_pageBar.hide();
    m_chartOffset = gDailyPage == 0 ? 0 : 150;
    update();
}

void CCDiaily::mouseReleaseEvent(QMouseEvent* event)
{
    // The anchor is cleared first, so every release ends a drag, ignored ones included.
    const int anchor = m_dragAnchor;
    m_dragAnchor = -1;
    if (event->button() != Qt::LeftButton || anchor < 0 || !gpData)
        return;
    const QPoint point = event->position().toPoint();
    if (!InListArea(point))
        return;
    m_dragEnd = ClampedDay(gpData->GetFirstVisibleDay() + RowAt(point.y()));
    // A press and release on one row is a click, which the press has handled.
    if (m_dragEnd == anchor)
        return;
    m_selectAllState = false;
    const auto [low, high] = std::minmax(anchor, m_dragEnd);
    // A drag adds the non-deleted days between its ends and keeps earlier selections.
    for (int d = low; d <= high; ++d)
        if (!gpData->IsDayDeleted(d))
            gpData->SetDaySelected(d, true);
    update();
}

void CCDiaily::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !gpData || point.y() < 120 || !Inside(point.x(), 200, m_panelX))
        return;
    const int row = RowAt(point.y());
    // The day here counts from GetTopDayIndex, unlike the press handlers, which count from
    // GetFirstVisibleDay.
    const int day = gpData->GetTopDayIndex() + row;
    if (!gpData->SelectDayAtRow(row))
        return;
    // Each index starts at -1 and shows dashes when it stays negative; the third and fourth also
    // show dashes whenever the first is negative.
    int ahi = -1, sni = -1, ai = -1, cai = -1;
    PackedDate date = 0;
    gpData->GetDayEventIndices(day, &ahi, &sni, &ai, &cai, &date);
    const QString none = QStringLiteral("-----");
    gDayIndexTexts[0] = ahi < 0 ? none : IndexText(ahi);
    gDayIndexTexts[1] = sni < 0 ? none : IndexText(sni);
    gDayIndexTexts[2] = ahi < 0 || ai < 0 ? none : IndexText(ai);
    gDayIndexTexts[3] = ahi < 0 || cai < 0 ? none : IndexText(cai);
    // The globals are set before the switch, which runs after this handler returns.
    gDayHasDetail = gpData->HasDetailData() ? 1 : 0;
    gDayDate = date;
    gpData->CalcDayMinutes();
    SwitchView(VIEW_DETAIL);
}

void CCDiaily::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int x = point.x();
    const int y = point.y();
    // Zero means no entry is under the pointer.
    int hover = 0;
    if (Inside(x, 90, 200)) {
        if (Inside(y, 170, 190))
            hover = 1;
        else if (Inside(y, 200, 220))
            hover = 2;
        else if (Inside(y, 230, 250) && m_fourEntryPanel)
            hover = 3;
        else if (Inside(y, 260, 280))
            hover = 4;
    }
    const QRect home(m_clientWidth - 25, 5, 25, 25);
    const QRect moreInfo(80, 495, 100, 20);
    // The first box is the compliant-days switch, where the tip timer below is tied.
    const QRect entries[] = {{110, 140, 70, 20}, {110, 170, 70, 20}, {110, 200, 70, 20}, {110, 230, 70, 20},
                             {110, 260, 70, 20}};
    const bool hand = home.contains(point) || moreInfo.contains(point) ||
                      std::any_of(std::begin(entries), std::end(entries), [&](const QRect& r) { return r.contains(point); });
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // The compliant-days switch explains itself after the pointer rests on it; the tip is shown again at every
    // run of the timer until the pointer moves.
    if (!entries[0].contains(point)) {
        m_tipTimer.stop();
        QToolTip::hideText();
    } else if (QToolTip::isVisible()) {
        m_tipTimer.stop();
    } else {
        // Each move over the switch restarts the 500 ms wait while no tip is showing.
        m_tipTimer.start(500, this);
    }
    SetHoverEntry(hover);
}

void CCDiaily::SetHoverEntry(int entry)
{
    // Only the page-entry frames are repainted, and only when the entry under the pointer changes.
    if (entry == m_hoverEntry)
        return;
    m_hoverEntry = entry;
    update(PageEntryFrameArea());
}

// The pointer left the view's own surface: out of the window (its title bar, another window), onto another part of
// the window (the menu bar, a toolbar) or onto one of the view's controls (the period box, a date picker, a scroll
// bar), which take the moves from there on. Nothing stays under the pointer: no entry's frame, no tip to come.
void CCDiaily::PointerGone()
{
    m_tipTimer.stop();
    SetHoverEntry(0);
}

void CCDiaily::leaveEvent(QEvent* event)
{
    PointerGone();
    CView::leaveEvent(event);
}

bool CCDiaily::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CView::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // A cut text under the pointer shows its full text; anywhere else the event is ignored but
    // still reported as handled.
    for (const platform::CutText& tip : m_cutTexts)
        if (tip.box.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), tip.text, this, tip.box);
            return true;
        }
    event->ignore();
    return true;
}

void CCDiaily::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class.
    if (event->timerId() != m_tipTimer.timerId())
        return CView::timerEvent(event);
    QToolTip::showText(mapToGlobal(QPoint(110, 140)), DailyText("ValidDataTip"), this);
}

void CCDiaily::wheelEvent(QWheelEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The event is accepted even when the view does nothing with it.
    event->accept();
    if (!rect().contains(point) || !gpData)
        return;
    // Partial deltas add up across events, so two deltas of 60 make one step and -240 makes two
    // backward steps.
    m_wheelRest += event->angleDelta().y();
    while (std::abs(m_wheelRest) >= kWheelStep) {
        const bool forward = m_wheelRest > 0;
        m_wheelRest += forward ? -kWheelStep : kWheelStep;
        // Over the chart area on a chart group a step turns sub-pages; further left, past
        // m_listLeft, it scrolls the list by one row.
        if (point.x() > m_panelX - m_chartOffset - 25 && gDailyPageGroup >= 1) {
            OnWheelOverCharts(forward);
        } else if (point.x() > m_listLeft) {
            // At the first row or past the scroll limit the step is used up without moving.
            if ((forward && m_firstVisible <= 0) || (!forward && m_firstVisible > m_maxFirstVisible))
                continue;
            // The source answers with the first visible day it actually took, which becomes the
            // view's value.
            m_firstVisible = gpData->SetFirstVisibleDay(m_firstVisible + (forward ? -1 : 1));
            update();
        }
    }
}

void CCDiaily::OnWheelOverCharts(bool forward)
{
    // In the trend group the sub-page is kept between 7 and 10: a forward step goes to 7, a
    // backward step at 10 stays there, and any other backward step goes to 8.
    if (gDailyPageGroup == 2) {
        if (m_subPage < 7)
            m_subPage = 7;
        if (forward && m_subPage <= 10) {
            if (m_subPage != 7)
                m_subPage = gDailyPage = 7;
        } else if (m_subPage >= 10) {
            m_subPage = 10;
        } else {
            m_subPage = gDailyPage = 8;
        }
    } else if (gDailyPageGroup == 1) {
        // In the bar group a sub-page outside 1 to 5 is first reset to 1.
        if (m_subPage <= 0 || m_subPage > 5)
            m_subPage = 1;
        if (forward) {
            if (m_subPage != 1)
                m_subPage = gDailyPage = 1;
        } else if (m_subPage >= 5) {
            m_subPage = 5;
        } else {
            m_subPage = gDailyPage = 1;
        }
    }
    update();
}

void CCDiaily::OnScroll(uint32_t /*message*/, int /*code*/, int /*position*/, ScrollBar* bar)
{
    if (!gpData)
        return;
    if (bar == &m_listBar) {
        // The source settles the first visible day and the bar is set back to that day.
        m_firstVisible = gpData->SetFirstVisibleDay(m_listBar.GetPos());
        m_listBar.SetPos(m_firstVisible, true);
    } else if (bar == &m_pageBar) {
        const int position = m_pageBar.GetPos();
        // Bar position 0 is page 1 in the bar group and page 7 in the trend group.
        if (gDailyPageGroup == 1) {
            m_subPage = position;
            gDailyPage = position + 1;
        } else if (gDailyPageGroup == 2) {
            gDailyPage = position + 7;
        }
    }
    update();
}

void CCDiaily::SelectAll(bool select)
{
    if (!gpData)
        return;
    gpData->SelectAllDays(select);
    update();
}

void CCDiaily::ShowPatientInfo()
{
    // Callers open the dialog only while data is open, since each field is read from gpData.
    CDialogShowInfo d(this);
    d.texts = gLanguageMap;
    d.name = gpData->GetPatientName();
    d.sex = gpData->GetPatientSex();
    d.birthday = gpData->GetPatientBirthday();
    d.height = gpData->GetPatientHeight();
    d.weight = gpData->GetPatientWeight();
    d.phone = gpData->GetPatientPhone();
    d.address = gpData->GetPatientAddress();
    d.note = gpData->GetPatientNote();
    d.DoModal();
}

void CCDiaily::SwitchView(int viewId)
{
    // The frame destroys this view when it switches: the switch runs after the current event.
    platform::MessageTarget* frame = m_link.frame;
    // Without a frame or its owner the switch is dropped.
    if (!frame || !frame->Owner())
        return;
    // The queued call captures the frame and view id but not this view, which may be gone when it
    // runs.
    QMetaObject::invokeMethod(
        frame->Owner(), [frame, viewId] { platform::SendMessage(frame, WM_SWITCH_VIEW, uintptr_t(viewId), 0); },
        Qt::QueuedConnection);
}
