/*
 * Turns a day's summary values and packed dates into the strings the archive views show. A value
 * the summary marks as missing (0xFF in a byte, 0xFFFF in a word) becomes "-----". Indices held in
 * tenths print as whole part, dot and tenth.
 */
#include "app/data/archivesource/ArchiveDayTexts.h"

#include <QDate>

#include "app/data/archive/ArchiveDay.h"
#include "app/data/sourcehost/ISourceHost.h"

namespace ArchiveDayTexts {

namespace {

const QString kNoValue = QStringLiteral("-----");

// Little-endian: bytes 0x34 at `offset` and 0x12 after it give 0x1234.
uint16_t SummaryWord(const Archive::ArchiveDay& day, size_t offset)
{
    return static_cast<uint16_t>(day.summary[offset] | day.summary[offset + 1] << 8);
}

QString TwoDigits(int value)
{
    // Pads only values under ten: 7 gives "07", 123 gives "123".
    return QString::asprintf(value < 10 ? "0%d" : "%d", value);
}

}  // namespace

QString PressureText(uint8_t halfUnits)
{
    if (halfUnits == 0xFF)
        return kNoValue;
    return QString::asprintf(halfUnits % 2 ? "%d.5" : "%d", halfUnits / 2);
}

QString UsageText(const Archive::ArchiveDay& day)
{
    const uint16_t minutes = SummaryWord(day, Archive::kSummaryUsageOffset);
    if (minutes == 0xFFFF)
        return kNoValue;
    // 425 minutes: 425 / 60 = 7 and 425 % 60 = 5 give "07:05".
    return TwoDigits(minutes / 60) + QLatin1Char(':') + TwoDigits(minutes % 60);
}

QString MeanLeakText(const Archive::ArchiveDay& day)
{
    const int leak = day.GetMeanLeak();
    return leak < 0 ? QString() : QString::number(leak);
}

QString AhiText(const Archive::ArchiveDay& day)
{
    const uint16_t minutes = SummaryWord(day, Archive::kSummaryUsageOffset);
    // An index needs use to mean anything, so zero minutes also shows no value.
    if (minutes == 0 || minutes == 0xFFFF)
        return kNoValue;
    const int ahi = day.GetAHI();
    // The AHI is in tenths: 57 gives "5.7".
    return QString::asprintf("%d.%d", ahi / 10, ahi % 10);
}

QString SnoreIndexText(const Archive::ArchiveDay& day)
{
    const uint16_t minutes = SummaryWord(day, Archive::kSummaryUsageOffset);
    const uint16_t index = SummaryWord(day, Archive::kSummarySnoreIndexOffset);
    if (index == 0xFFFF || minutes == 0 || minutes == 0xFFFF)
        return kNoValue;
    return QString::asprintf("%d.%d", index / 10, index % 10);
}

QString DateText(PackedDate date, bool withWeekday, const ISourceHost& host)
{
    static const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    // Day in bits 0 to 4, month in bits 5 to 8, years past 2000 from bit 9: 6245 = 12 << 9 | 3 <<
    // 5 | 5 is 2012-03-05.
    const int day = date & 0x1F;
    if (day == 0)
        return QStringLiteral("Today");
    const int month = (date >> 5) & 0x0F;
    const int year = (date >> 9) + 2000;
    QString text = QString::asprintf("%d-", year) + TwoDigits(month) + QLatin1Char('-') + TwoDigits(day);
    if (withWeekday) {
        const QDate calendar(year, month, day);
        // A date the calendar does not have takes the last name, as no weekday matches it.
        const int weekday = calendar.isValid() ? calendar.dayOfWeek() : 7;
        // QDate counts Monday as 1 and Sunday as 7, hence the index weekday - 1.
        text += QStringLiteral("  ") + host.LanguageText(kWeekdays[weekday - 1]);
    }
    return text;
}

}  // namespace ArchiveDayTexts
