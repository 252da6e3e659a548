// The daily view's date window: the period list, the two pickers and re-opening the data over the window.
// Every change that fails to open puts the window, the pickers and the compliant-days flag back and opens the
// previous window again.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

constexpr int kPeriodDays[] = {0, 1, 7, 30, 90, 180, 360};

}  // namespace

CCDiaily::WindowState CCDiaily::CurrentWindow() const
{
    return {gSelectFrom, gSelectTo, gShowFrom, gShowTo, gPeriodIndex, gpData && gpData->IsCompliantDaysOnly() != 0};
}

void CCDiaily::SetPickers(const QDate& from, const QDate& to)
{
    const QSignalBlocker startBlocker(m_startPicker);
    const QSignalBlocker endBlocker(m_endPicker);
    m_startPicker->setDate(from);
    m_endPicker->setDate(to);
}

void CCDiaily::ReadPickers()
{
    gSelectTo = quillon::DateTime::fromQDate(m_endPicker->date());
    gSelectFrom = quillon::DateTime::fromQDate(m_startPicker->date());
}

void CCDiaily::LimitPickers()
{
    const QSignalBlocker startBlocker(m_startPicker);
    const QSignalBlocker endBlocker(m_endPicker);
    m_startPicker->clearMinimumDate();
    m_startPicker->setMaximumDate(gSelectTo.toQDate());
    m_endPicker->setMinimumDate(gSelectFrom.toQDate());
    m_endPicker->clearMaximumDate();
}

bool CCDiaily::ReopenWindow(const WindowState& previous)
{
    if (!gpData->Open(FilePath())) {
        PutBackWindow(previous);
        return false;
    }
    gShowFrom = gSelectFrom;
    gShowTo = gSelectTo;
    m_maxFirstVisible = gpData->GetDayCount() - 2;
    update();
    return true;
}

void CCDiaily::PutBackWindow(const WindowState& previous)
{
    gpData->SetCompliantDaysOnly(previous.compliantOnly);
    gSelectFrom = previous.selectFrom;
    gSelectTo = previous.selectTo;
    gpData->Open(FilePath());
    gShowFrom = previous.showFrom;
    gShowTo = previous.showTo;
    gPeriodIndex = previous.periodIndex;
    SetPickers(previous.selectFrom.toQDate(), previous.selectTo.toQDate());
    {
        const QSignalBlocker blocker(m_periodCombo);
        m_periodCombo->setCurrentIndex(previous.periodIndex);
    }
    m_maxFirstVisible = gpData->GetDayCount() - 2;
    update();
}

void CCDiaily::OnPeriodChange(int entry)
{
    if (entry < 0 || entry >= int(std::size(kPeriodDays)) || !gpData)
        return;
    const WindowState previous = CurrentWindow();
    int days = kPeriodDays[entry];
    if (entry == 0) {
        gShowFrom = gDataFirstDay;
        gShowTo = gDataLastDay;
        days = int(gDataFirstDay.toQDate().daysTo(gDataLastDay.toQDate())) + 1;
    }
    // The periods count back from the end of the window last shown.
    gSelectFrom = gShowTo.addDays(-(days - 1));
    gSelectTo = gShowTo;
    SetPickers(gSelectFrom.toQDate(), gSelectTo.toQDate());
    ReadPickers();
    gpData->SetCompliantDaysOnly(gpData->IsCompliantDaysOnly() != 0);
    if (!ReopenWindow(previous))
        return;
    gPeriodIndex = entry;
    m_selectAllState = false;
}

void CCDiaily::OnDateChange()
{
    if (!gpData)
        return;
    const WindowState previous = CurrentWindow();
    LimitPickers();
    ReadPickers();
    gpData->SetCompliantDaysOnly(gpData->IsCompliantDaysOnly() != 0);
    if (!ReopenWindow(previous))
        return;
    // The period list keeps showing its entry; the window is a chosen one now.
    gPeriodIndex = 0;
    m_selectAllState = false;
}

void CCDiaily::ToggleCompliantDays()
{
    m_selectAllState = false;
    const WindowState previous = CurrentWindow();
    gpData->SetCompliantDaysOnly(!previous.compliantOnly);
    // The open takes the shown window and the period entry over from the file, as every open does; the
    // pickers keep their dates.
    if (!gpData->Open(FilePath())) {
        PutBackWindow(previous);
        return;
    }
    m_maxFirstVisible = gpData->GetDayCount() - 2;
    update();
}
