/*
 * Takes the day record's packed date, turns it into the date text and, when asked, appends two
 * blanks and the host's language text for the weekday. An invalid date gives an empty string.
 */
#include "app/data/cardsource/CardDayDate.h"

#include "app/data/model/CardValueText.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/sourcehost/ISourceHost.h"

QString FormatDayDate(OpenCardSet::DayRecord day, bool withWeekday, const ISourceHost& host)
{
    static const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    const quillon::DateTime date = VelkData::PackedDateToDate(VelkData::DayDate(day));
    if (!date.isValid())
        return QString();
    QString text = VelkData::DateText(date);
    if (withWeekday)
        text += QStringLiteral("  ") + host.LanguageText(kWeekdays[date.toQDate().dayOfWeek() % 7]);
    return text;
}
