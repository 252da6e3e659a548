#pragma once
// The values of one day of the card set as the day list, the report pages and the detail charts show them, and
// whether a day has detail (waveform) data.
#include <QString>

#include "app/data/cardsource/OpenCardSet.h"

class CardIdentity;

class CardDayValues
{
public:
    using DayRecord = OpenCardSet::DayRecord;

    CardDayValues(const OpenCardSet& set, CardIdentity& identity);

    // The day's values as the day list's columns show them; "-----" where the record has none.
    QString FormatDayInitPressure(DayRecord day);
    QString FormatDayMeanPressure(DayRecord day);
    QString FormatDayP95Pressure(DayRecord day);
    QString FormatDayUsage(DayRecord day);
    QString FormatDayLeak(DayRecord day);  // empty without leak data
    QString FormatDayAHI(DayRecord day);
    QString FormatDaySpO2(DayRecord day);

    // Whether the day at this index of the list has detail data, in its own blocks or in the detail file. A
    // session whose detail range clashes with a later session's is marked empty in the index file.
    bool HasDayDetailData(int day);

private:
    const OpenCardSet& m_set;
    CardIdentity& m_identity;
};
