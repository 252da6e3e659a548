#pragma once
// The date range a report covers. The daily view passes the dates of its two pickers when all days are
// selected; otherwise the range is that of the data source's selected days. Day counts are worked out from
// the dates, so daylight-saving changes and the wording of the range text play no part.
#include <QDate>
#include <QString>

class CIDataIO;

struct ReportDateRange
{
    QDate first;
    QDate last;

    bool isValid() const { return first.isValid() && last.isValid(); }
    // Calendar days from first to last, both included; 0 for an invalid or reversed range.
    int dayCount() const;
};

// "YYYY-MM-DD" of `from` when both are the same day, else from + " " + the text of "to" + " " + to.
QString DateRangeText(const QDate& from, const QDate& to);

// The first and last selected day of the source; invalid when none is selected. A day the source gives as
// still running (no valid date) is today.
ReportDateRange SelectedDateRange(CIDataIO& source);

// The period a report of the source's selected days covers when it is given `range`: the range when every
// selected day lies in it, else the selected days' own range, so that no count of selected days can exceed
// the period's days.
ReportDateRange CoveringPeriod(const ReportDateRange& range, CIDataIO& source);
