// The flow strip of the detail view, the time window of its charts and the current day's therapy minutes.
#include <algorithm>

#include "app/data/cardsource/CardDetailCharts.h"
#include "app/data/cardsource/CardDayList.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/drawing/CardFlowStrip.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/UsrFileLayout.h"

using namespace VelkData;

namespace {

// Width, in minutes, of the span shown by the flow strip, handed to each flow drawer.
constexpr int kFlowWindowMinutes = 4;

}  // namespace

// Both outputs are set to 0 first and stay 0 without a current day. The runs lie end to end, so
// the running sum of lengths gives each run's start. The window spans whole hours from the first
// to the end of the runs with nonzero pressure.
void CardDetailCharts::GetUsageTimeRange(int* startMinute, int* lengthMinutes)
{
    *startMinute = 0;
    *lengthMinutes = 0;
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return;
    int firstUseMinute = -1;
    int endUseMinute = 0;
    const DayBlockItems runs{m_set.Files().UserFile().DayBlock(*day, kBlockPressureMinutes), kPressureRunSize};
    int minute = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        const auto run = runs.item(i);
        if (run[0] != 0) {
            if (firstUseMinute == -1)
                firstUseMinute = minute;
            endUseMinute = minute + run[1];
        }
        minute += run[1];
    }
    if (firstUseMinute == -1)
        firstUseMinute = 0;

    int firstUseHour = firstUseMinute / 60;
    int endHour = (endUseMinute + 59) / 60;
    // The window always covers at least one hour. With no use at all, 0 to 0 becomes hours 0 to 1.
    // If the end falls at hour 23 or later, the start moves back an hour instead.
    if (firstUseHour == endHour) {
        if (endHour < 23)
            ++endHour;
        else
            --firstUseHour;
    }
    m_windowStartHour = firstUseHour;
    m_windowHours = endHour - firstUseHour;
    *startMinute = firstUseHour * 60;
    *lengthMinutes = m_windowHours * 60;
}

// Ignored while no day is current. Otherwise the values are taken as given and later read back
// through WindowStartHour and WindowHours.
void CardDetailCharts::SetTimeWindow(int startHour, int hours)
{
    if (!m_dayList.CurrentDay())
        return;
    m_windowStartHour = startHour;
    m_windowHours = hours;
}

// The day's extra block in the user file takes precedence, and the detail file's session records
// are used only when that block is empty. Returns false only without a current day. It still
// returns true when nothing could be drawn from the detail file.
bool CardDetailCharts::DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy)
{
    const int start = std::max(startMinute, 0);
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return false;
    const int dayMinutes = CalcDayMinutes();
    const Band box{x, y, cx, cy};
    // The format flag decides the layout of the extra block's items. They are either timed
    // records, or minute records that need the pressure runs to map window minutes onto therapy
    // minutes.
    const bool timed = (m_identity.GetFeatureFlags() & kFormatShortExtraItems) != 0;
    const std::span<uint8_t> extra = m_set.Files().UserFile().DayBlock(*day, kBlockDayExtra);
    if (!extra.empty()) {
        const auto items = std::span<const uint8_t>(extra).subspan(kBlockHeadSize);
        if (timed) {
            DrawFlowFromTimedRecords(items, dc, kFlowWindowMinutes, start, dayMinutes, box);
        } else {
            const DayBlockItems runs{m_set.Files().UserFile().DayBlock(*day, kBlockPressureMinutes), kPressureRunSize};
            // The block head is skipped only when the block exists; an empty block passes through
            // as it is.
            const auto runItems = runs.block.empty() ? runs.block : runs.block.subspan(kBlockHeadSize);
            DrawFlowFromMinuteRecords(items, dc, start, kFlowWindowMinutes,
                                      MapWindowToTherapyMinutes(runItems, start, kFlowWindowMinutes), dayMinutes,
                                      box);
        }
        return true;
    }
    const auto session = CurrentSessionDetail();
    if (!session || !m_dayList.HasDetailData())
        return true;
    // Lets the flow drawer fetch whole records on demand, beyond the digests held for the session.
    const auto whole = [&](size_t first, size_t end) { return WholeRecords(session->item, first, end); };
    // The flow scale comes from m_digest, which is read in the same pass as the session's digests.
    DrawFlowFromDetailRecords(session->records, whole, session->item.SessionId(), session->origin,
                              m_digest->flowScale, dc, kFlowWindowMinutes, start, dayMinutes, box);
    return true;
}

// Sums the lengths of all pressure runs, zero-pressure runs included, unlike the usage window.
// Gives 0 without a current day.
int CardDetailCharts::CalcDayMinutes()
{
    int minutes = 0;
    if (const auto day = m_dayList.CurrentDay()) {
        const DayBlockItems runs = m_set.Items(*day, kBlockPressureMinutes, kPressureRunSize);
        for (size_t i = 0; i < runs.count(); ++i)
            minutes += runs.item(i)[1];
    }
    return minutes;
}
