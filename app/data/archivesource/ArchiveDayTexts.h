#pragma once
// The texts in which the archive source shows a day's values: in the day list, the one-day table, the date
// header and the selected range.
#include <QString>

#include "PackedDate.h"

class ISourceHost;

namespace Archive {
class ArchiveDay;
}

namespace ArchiveDayTexts {

// A summary pressure byte: "-----" for 0xFF, else "8.5" / "8".
QString PressureText(uint8_t halfUnits);
// Minutes of use "07:05"; "-----" for 0xFFFF.
QString UsageText(const Archive::ArchiveDay& day);
QString MeanLeakText(const Archive::ArchiveDay& day);
// "-----" for a day without use.
QString AhiText(const Archive::ArchiveDay& day);
QString SnoreIndexText(const Archive::ArchiveDay& day);
// "2012-03-05", "Today" when the day bits are 0; with the weekday, followed by two blanks and the weekday's
// language text. The weekday is the date's own, whatever the program's locale.
QString DateText(PackedDate date, bool withWeekday, const ISourceHost& host);

}  // namespace ArchiveDayTexts
