/*
 * Every query is answered from the borrowed OpenCardSet and CardDayList. No state is kept between
 * calls, so the answers always follow the day list's current selection.
 */
#pragma once
// The card source's distributions of the selected days over the pressure steps, and the values of one selected
// day.
#include <vector>

#include "CIDataIO.h"
#include "PackedDate.h"
#include "app/data/cardsource/OpenCardSet.h"

class CardDayList;

class CardDistributions
{
public:
    using PressureSteps = CIDataIO::PressureSteps;

    CardDistributions(const OpenCardSet& set, const CardDayList& dayList);

    void GetPressureDistribution(PressureSteps& values);
    void GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea, PressureSteps& central);
    void GetLeakPressureDistribution(PressureSteps& values);
    void GetAuxPressureDistribution(PressureSteps& values);
    void GetP95DayDistribution(PressureSteps& values);
    void GetDayPressures(int day, int* p95, int* mean, PackedDate* date);
    void GetSelectedDateRange(PackedDate* first, PackedDate* last);
    void GetDayUsage(int day, int* minutes, PackedDate* date);
    void GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date);
    void GetDayLeak(int day, int* leak, PackedDate* date);
    void GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date);

private:
    // The set's day records. The day indices taken by the per-day getters index this vector
    // directly.
    const std::vector<OpenCardSet::DayRecord>& Days() const;

    const OpenCardSet& m_set;
    const CardDayList& m_dayList;
};
