/*
 * Adds seconds to a Moment by building a UTC QDateTime, letting Qt carry across minutes, days,
 * months and leap years, and reading the fields back.
 */
#include "tests/support/cardgen_time.h"

#include <QDateTime>
#include <QTimeZone>

namespace cardgen {

Moment Moment::plusSeconds(int64_t seconds) const
{
    const QDateTime base(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    const QDateTime later = base.addSecs(seconds);
    return {later.date().year(), later.date().month(), later.date().day(),
            later.time().hour(), later.time().minute(), later.time().second()};
}

}  // namespace cardgen
