#pragma once
// The texts in which the card source's day list, report pages, cursor readout and statistics show a value.
#include <cstdint>

#include <QString>

#include "app/data/model/DateTime.h"

namespace VelkData {

// A pressure in half units: "8.5" for 17, "8" for 16.
inline QString HalfUnitsText(int64_t pressure)
{
    return QString::asprintf(pressure % 2 ? "%d.5" : "%d", static_cast<int>(pressure / 2));
}

// A value in tenths with one decimal: "3.7" for 37.
inline QString TenthsText(uint64_t tenths)
{
    return QString::asprintf("%d.%d", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
}

// Hours and minutes as "07:05".
inline QString ClockText(int hours, int minutes)
{
    return QString::asprintf("%02d:%02d", hours, minutes);
}

// A date as "2012-03-05"; empty when invalid.
inline QString DateText(const quillon::DateTime& date)
{
    return date.isValid() ? QString::asprintf("%d-%02d-%02d", date.year(), date.month(), date.day()) : QString();
}

}  // namespace VelkData
