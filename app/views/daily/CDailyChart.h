#pragma once
// The daily view's charts: it owns one chart of each kind, builds a kind anew from the open data source
// (`gpData`) every time it is drawn, and draws it into the context and rectangle set last.
#include "CIDataIO.h"
#include "PackedDate.h"
#include "app/charts/graph/CGraph.h"
#include "platform/draw/DrawContext.h"

#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class CDailyChart
{
public:
    enum Kind {
        PressureDistribution,
        EventDistribution,
        DayDistribution,
        PressureTrend,
        UsageTrend,
        LeakTrend,
        IndexTrend,
        KindCount
    };

    void SetDC(platform::DrawContext* dc) { m_dc = dc; }
    // The chart's rectangle; the left edge is kept 10 units further left.
    void SetRect(int left, int top, int right, int bottom);
    void SetMark(int mark) { m_mark = mark; }
    int GetMark() const { return m_mark; }

    void DrawPressureDistribution();
    void DrawEventDistribution();
    void DrawPressureDayDistribution();
    void DrawPressureTrend();
    void DrawUsageTrend();
    void DrawLeakTrend();
    void DrawIndexTrend();

    // The chart of a kind as last built; null before its first build.
    const CGraph* Chart(Kind kind) const { return m_charts[kind].get(); }

    // The fonts the charts draw with on screen, each once.
    static std::vector<platform::Font> ScreenFonts();
    // Loads them, with the glyphs of dates, values and Latin titles, for the first paint of a chart page: for a
    // program to call on the window's thread while it is idle.
    static void PreloadScreenFonts();

    // The first of 5, 10, 20, 50, ... 500000 above v; v itself when none is.
    static int NextValueStep(int v);
    // The first of 60, 120, 240, 480, 960, 1440 not below v; v itself when none is.
    static int NextMinuteStep(int v);
    // 0xFFFF (the running day) becomes today's date; other dates stay.
    static PackedDate ResolveToday(PackedDate date);
    // Days since 2000-12-31 (2001-01-01 is day 1); 0 for 0xFFFF, for year 2000 and for a date that is no
    // calendar date.
    static int DayNumber(PackedDate date);
    // The date of a day number; numbers outside -366000..366000 count as 0 (2000-12-31).
    static PackedDate DateFromDayNumber(int number);
    // "YYYY-MM-DD", or "Today" for a date whose day field is 0.
    static QString DayLabel(PackedDate date);

    // Which steps a pressure distribution shows: steps first .. first + count - 1, value labels on or off.
    struct StepWindow
    {
        int first;
        int count;
        bool showValues;
    };
    // The pressure chart is never widened below step 2; the event and day charts may start at step 1.
    static StepWindow DistributionWindow(const std::vector<const CIDataIO::PressureSteps*>& arrays, bool pressureChart);

private:
    // The graph type of each kind: 3-D bars, stacked 3-D bars or lines.
    static constexpr int kGraphTypes[KindCount] = {30, 320, 30, 1, 1, 1, 1};
    // Deletes the kind's chart and starts a new one of its graph type with the settings every chart shares.
    CGraph& NewChart(Kind kind);
    static void Configure(CGraph& chart, Kind kind, bool printing);
    void Finish(CGraph& chart);
public:
    // The values of one day in a dated trend, one per group (a trend has one or two), -1 where there is none.
    // Held in place: a trend of ten years has 3,650 of them.
    class GroupValues
    {
    public:
        static constexpr int kMostGroups = 2;
        explicit GroupValues(int groups) : m_count(size_t(std::clamp(groups, 0, kMostGroups))) {}
        size_t size() const { return m_count; }
        int& operator[](size_t group) { return m_values[group]; }
        int operator[](size_t group) const { return m_values[group]; }
        int* begin() { return m_values.data(); }
        int* end() { return m_values.data() + m_count; }
        const int* begin() const { return m_values.data(); }
        const int* end() const { return m_values.data() + m_count; }

    private:
        std::array<int, kMostGroups> m_values{-1, -1};
        size_t m_count;
    };
    // One category of a dated trend: its label (empty where labels would crowd) and a value per group,
    // -1 throughout for a calendar day without data.
    struct DatedCategory
    {
        QString label;
        GroupValues values;
        bool gap = false;
    };
    // Reads one day's group values and date from the source.
    using DayReader = void (*)(CIDataIO& source, int day, GroupValues& values, PackedDate& date);
    // One category per calendar day from the first to the last selected day (one or two groups), labelled so
    // that about one label fits each 56 units of `panelWidth`. A jump of more than a year between two days (a
    // damaged date) is not filled with empty days.
    static std::vector<DatedCategory> DatedCategories(CIDataIO& source, int groups, int panelWidth, DayReader readDay);

private:

    platform::DrawContext* m_dc = nullptr;
    std::array<std::unique_ptr<CGraph>, KindCount> m_charts;
    platform::RECT m_rect{};
    int m_mark = 0;
};
