/*
 * Backs the daily view's tests with a source whose days, selection and deletion live in plain
 * fields that tests set and read directly. The view's calls read and change those fields, and
 * Open, DrawDayList and the list's scroll calls append to openWindows, openPaths and dayListCalls
 * or store visibleRows and firstVisible for tests to check. Open also rewrites the shared globals
 * for the data and shown range, so a test that changes the days must open again for the view to
 * see them. ScopedDailySource installs a source as gpData and fills the language table for as long
 * as it lives.
 */
#pragma once
// A data source for the daily view's tests: a day list with selection, deletion and per-day values held in
// plain fields, distributions as given, and every call the view makes that matters recorded.
#include "tests/support/MinimalSource.h"

#include "app/globals/Globals.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <vector>

struct ScriptedDay
{
    QDate date;
    int p95 = 20;     // half units
    int mean = 16;
    int minutes = 420;
    int leak = 30;
    // GetDayEventIndices derives AI and CAI from this value as well.
    int ahi = 25;     // tenths
    int sni = 10;
    bool selected = false;
    bool deleted = false;
};

// Packs a date as day in the low 5 bits, month in the next 4 and years since 2000 above them: 4
// Feb 2024 gives (24<<9)|(2<<5)|4 = 12356.
inline PackedDate Packed(const QDate& date)
{
    return PackedDate(((date.year() - 2000) << 9) | (date.month() << 5) | date.day());
}

// The arguments of one DrawDayList call, kept in call order.
struct DayListCall
{
    int x, y, width, barHeight, rowPitch, firstDay, rowCount;
    bool showValues;
    int valuesX;
    bool printing;
};

class ScriptedDailySource : public MinimalSource
{
public:
    // Days from `first` on, one a calendar day.
    void MakeDays(const QDate& first, int count)
    {
        // Replaces every day, so earlier selections and deletions are gone.
        days.clear();
        for (int i = 0; i < count; ++i)
            days.push_back({first.addDays(i)});
    }

    int IsSDCard() override { return card ? 1 : 0; }
    int GetDeviceTypeCode() override { return typeCode; }
    int GetFeatureFlags() override { return featureFlags; }
    QString GetModelFamilyText() override { return family; }
    int HasOximetry() override { return oximetry; }
    int IsSettingEditable() override { return settingEditable; }
    QString GetPatientName() override { return QStringLiteral("Ada Example"); }
    QString GetSerialNo() override { return QStringLiteral("SN-0042"); }
    QString GetSelectedRangeText() override { return selectedRange; }

    bool Open(const QString& path) override
    {
        // Records the select window before the failure check, so failed opens are recorded too.
        openWindows.push_back({gSelectFrom.toQDate(), gSelectTo.toQDate()});
        openPaths.push_back(path);
        // Each failed open uses up one of failOpens; once it reaches 0 opens succeed.
        if (failOpens > 0) {
            --failOpens;
            return false;
        }
        // With no days, the data range is 1 Jan 2024 on both ends.
        gDataFirstDay = quillon::DateTime::fromQDate(days.empty() ? QDate(2024, 1, 1) : days.front().date);
        gDataLastDay = quillon::DateTime::fromQDate(days.empty() ? QDate(2024, 1, 1) : days.back().date);
        gShowFrom = gDataFirstDay;
        gShowTo = gDataLastDay;
        gPeriodIndex = 0;
        return true;
    }
    int IsCompliantDaysOnly() override { return compliantOnly ? 1 : 0; }
    void SetCompliantDaysOnly(bool value) override { compliantOnly = value; }

    bool DrawDayList(platform::DrawContext*, int x, int y, int width, int barHeight, int rowPitch, int firstDay,
                     int rowCount, bool showValues, int valuesX, bool printing) override
    {
        dayListCalls.push_back({x, y, width, barHeight, rowPitch, firstDay, rowCount, showValues, valuesX, printing});
        return true;
    }
    void SetVisibleDayCount(int rows) override { visibleRows = rows; }
    int GetFirstVisibleDay() override { return firstVisible; }
    int GetTopDayIndex() override { return firstVisible; }
    int SetFirstVisibleDay(int index) override
    {
        // Keeps the first visible day on a real day: with 400 days, 500 gives 399, and with none
        // it gives 0.
        firstVisible = std::clamp(index, 0, std::max(0, int(days.size()) - 1));
        return firstVisible;
    }
    int GetDayCount() override { return int(days.size()); }
    bool InRange(int day) const { return day >= 0 && day < int(days.size()); }
    // As the card source: selects the row's day unless it is deleted and makes it current.
    bool SelectDayAtRow(int row) override
    {
        // Rows count from the first visible day: after scrolling by one, row 0 is day 1.
        const int day = firstVisible + row;
        // Returns false where no day lies at the row, but true on a deleted day even though
        // nothing changes.
        if (row < 0 || !InRange(day))
            return false;
        if (!days[size_t(day)].deleted) {
            days[size_t(day)].selected = true;
            currentDay = day;
        }
        return true;
    }
    bool IsDaySelected(int day) override { return InRange(day) && days[size_t(day)].selected; }
    void SetDaySelected(int day, bool selected) override
    {
        if (InRange(day))
            days[size_t(day)].selected = selected;
    }
    bool IsDayDeleted(int day) override { return InRange(day) && days[size_t(day)].deleted; }
    int GetSelectedDayCount() override
    {
        return int(std::count_if(days.begin(), days.end(), [](const ScriptedDay& d) { return d.selected; }));
    }
    void SelectAllDays(bool select) override
    {
        // Deleted days end up unselected either way.
        for (auto& day : days)
            day.selected = select && !day.deleted;
    }
    bool HasDeletableSelection() override
    {
        return std::any_of(days.begin(), days.end(), [](const ScriptedDay& d) { return d.selected && !d.deleted; });
    }
    bool HasDeletedDays() override
    {
        return std::any_of(days.begin(), days.end(), [](const ScriptedDay& d) { return d.deleted; });
    }
    int DeleteSelectedDays(bool, const QString&) override
    {
        // Not writable: no day changes.
        if (!writable)
            return 0;
        for (auto& day : days)
            if (day.selected)
                day.deleted = true;
        return 0;
    }
    bool RestoreDay(int day, const QString&) override
    {
        if (!writable || !InRange(day))
            return false;
        days[size_t(day)].deleted = false;
        return true;
    }

    void GetPressureDistribution(PressureSteps& values) override { values = pressureSteps; }
    void GetEventPressureDistribution(PressureSteps& o, PressureSteps& h, PressureSteps& c) override
    {
        o = obstructiveSteps;
        h = hypopneaSteps;
        c = centralSteps;
    }
    void GetP95DayDistribution(PressureSteps& values) override { values = daySteps; }

    void GetSelectedDateRange(PackedDate* first, PackedDate* last) override
    {
        *first = *last = 0xFFFF;
        for (const auto& day : days) {
            if (!day.selected)
                continue;
            // The first selected day in list order sets first once; every selected day overwrites
            // last, so it ends on the last one.
            if (*first == 0xFFFF)
                *first = Packed(day.date);
            *last = Packed(day.date);
        }
    }
    void GetDayPressures(int day, int* p95, int* mean, PackedDate* date) override
    {
        const ScriptedDay& d = days[size_t(day)];
        *p95 = d.p95;
        *mean = d.mean;
        *date = Packed(d.date);
    }
    void GetDayUsage(int day, int* minutes, PackedDate* date) override
    {
        *minutes = days[size_t(day)].minutes;
        *date = Packed(days[size_t(day)].date);
    }
    void GetDayLeak(int day, int* leak, PackedDate* date) override
    {
        *leak = days[size_t(day)].leak;
        *date = Packed(days[size_t(day)].date);
    }
    void GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date) override
    {
        const ScriptedDay& d = days[size_t(day)];
        *ahi = d.ahi;
        *sni = d.sni;
        *ai = d.ahi / 2;
        *cai = d.ahi / 5;
        *date = Packed(d.date);
    }
    bool HasDetailData() override { return true; }

    std::vector<ScriptedDay> days;
    bool card = true;
    int typeCode = 0x80;
    int featureFlags = 0;
    QString family = QStringLiteral("Kv1Auto");
    QString selectedRange;
    int oximetry = 0;
    int settingEditable = 1;
    bool compliantOnly = false;
    int failOpens = 0;
    bool writable = true;
    int firstVisible = 0;
    // -1 until the view reports how many rows it shows.
    int visibleRows = -1;
    // The day the last row click selected; -1 until then, and a click on a deleted day leaves it
    // as it was.
    int currentDay = -1;
    PressureSteps pressureSteps{};
    PressureSteps obstructiveSteps{};
    PressureSteps hypopneaSteps{};
    PressureSteps centralSteps{};
    PressureSteps daySteps{};
    std::vector<std::pair<QDate, QDate>> openWindows;
    std::vector<QString> openPaths;
    std::vector<DayListCall> dayListCalls;
};

// Makes `source` the program's open source for the life of the guard, with the language table holding every
// key as its own text.
class ScopedDailySource
{
public:
    explicit ScopedDailySource(CIDataIO* source)
    {
        // Keeps the program's current source for the destructor to put back.
        m_previous = gpData;
        gpData = source;
        for (const char* key : {"SystemFont", "ShowImgList", "ShowImgZhu", "ShowImgLine", "Statistics", "SelectAll",
                                "ClearAll", "ItemsList", "BarChart", "P95MeanStatistics", "ComplianceStatistics",
                                "LeakStatistics", "AHIStatistics", "AHISNIStatistics", "ItemDelete", "ItemRestore",
                                "ItemRestoreAll", "ShowInit", "ShowMean", "ShowP95", "ShowLeak", "ShowCommp", "AHI",
                                "SNI", "SpO2EN", "TreatShow", "ComplianceMins", "ComplianceHours", "LastDateCustomer",
                                "LastDateDay", "LastDateDays", "LastDateMonths", "to"})
            gLanguageMap[key] = QString::fromLatin1(key);
        // The font key gets a font name instead of its own text.
        gLanguageMap["SystemFont"] = QStringLiteral("DejaVu Sans");
        gDailyPage = gDailyPageGroup = 0;
        gSystemSettings.isShowScroll = 1;
    }
    ~ScopedDailySource()
    {
        // Only the source and page globals are put back; the language table keeps what was set.
        gpData = m_previous;
        gDailyPage = gDailyPageGroup = 0;
    }
    // Not copyable, so the previous source is restored exactly once.
    ScopedDailySource(const ScopedDailySource&) = delete;
    ScopedDailySource& operator=(const ScopedDailySource&) = delete;

private:
    CIDataIO* m_previous;
};
