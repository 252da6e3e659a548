#pragma once
// The card source's day list: paging, the selection and the current day, deleting and restoring days in the
// user file, and drawing the rows.
#include <optional>
#include <vector>

#include <QString>

#include "app/data/cardsource/OpenCardSet.h"
#include "app/data/sourcehost/ISourceHost.h"

namespace platform {
class DrawContext;
}

class CardDayValues;
class CardIdentity;

class CardDayList
{
public:
    CardDayList(OpenCardSet& set, ISourceHost& host, CardIdentity& identity, CardDayValues& values);

    // A newly opened set: nothing selected, the visible rows to be set again.
    void Reset();

    int GetDayCount() const;
    void SetVisibleDayCount(int rows);
    int GetFirstVisibleDay() const;
    int SetFirstVisibleDay(int index);
    bool SelectDayAtRow(int row);
    bool IsDaySelected(int day) const;
    void SetDaySelected(int day, bool selected);
    bool IsDayDeleted(int day) const;
    int GetSelectedDayCount() const;
    void SelectAllDays(bool select);
    bool HasDeletableSelection();
    bool HasDeletedDays();
    int DeleteSelectedDays(bool remove, const QString& path);
    bool RestoreDay(int day, const QString& path);
    bool RestoreAllDays(const QString& path);
    QString GetSelectedRangeText();
    bool HasDetailData();
    // The rows of the list from `firstDay`; the set must be open.
    bool DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch, int firstDay,
                     int rowCount, bool showValues, int valuesX, bool printing);

    // The first visible day as last set, open or not.
    int TopDayIndex() const { return m_firstVisibleDay; }
    const std::vector<bool>& Selected() const { return m_selected; }
    bool IsSelected(size_t day) const { return m_selected[day]; }
    // The day last chosen by SelectDayAtRow: its index (-1 before any) and its record while the index names a
    // day of the list.
    int CurrentDayIndex() const { return m_currentDay; }
    std::optional<OpenCardSet::DayRecord> CurrentDay() const;

private:
    // What every row of one drawing shares.
    struct RowStyle
    {
        bool wide;        // the wider columns of the devices that have them
        bool spo2Column;  // their SpO2 column
        DayListColumns columns;
    };

    // A user file that lacks what it names (cut short) takes no mark: the write would leave a file that is
    // neither the one read nor a whole one. The user is told; false.
    bool UserFileWritable();
    void DrawDayRow(platform::DrawContext* dc, int day, int x, int top, int width, int barHeight, bool showValues,
                    int valuesX, bool printing, const RowStyle& style);
    void DrawDayValues(platform::DrawContext* dc, OpenCardSet::DayRecord day, int top, int valuesX, bool printing,
                       const RowStyle& style);

    OpenCardSet& m_set;
    ISourceHost& m_host;
    CardIdentity& m_identity;
    CardDayValues& m_values;

    int m_firstVisibleDay = 0;
    int m_visibleRows = 0;
    std::vector<bool> m_selected;
    int m_currentDay = -1;
};
