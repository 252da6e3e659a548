/*
 * Reads one cell of the table's current row by column name. Number parses the cell's text with
 * ParseDecimal, and IntNumber narrows that result to int.
 */
#include "Cells.h"

#include <algorithm>
#include <limits>

namespace storwell {

QString Text(const SQLite::Table& table, const char* column)
{
    // A null value (no such column, or no row) becomes the empty text, which ParseDecimal reads as
    // 0.
    const QString* value = table.GetValue(QString::fromLatin1(column));
    return value ? *value : QString();
}

int64_t ParseDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // A negative number may reach one more than INT64_MAX, which is the magnitude of INT64_MIN.
    const uint64_t bound = negative ? kLimit + 1 : kLimit;
    uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const uint64_t digit = text[i].unicode() - u'0';
        // Once the next digit would pass the bound, magnitude is pinned at the bound and stays
        // there for later digits. For example, twenty nines read as INT64_MAX.
        magnitude = magnitude > (bound - digit) / 10 ? bound : magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<int64_t>(magnitude);
    // INT64_MIN is returned directly, because negating a magnitude of kLimit + 1 would overflow.
    return magnitude == kLimit + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
}

int64_t Number(const SQLite::Table& table, const char* column)
{
    return ParseDecimal(Text(table, column));
}

int IntNumber(const SQLite::Table& table, const char* column)
{
    const int64_t value = Number(table, column);
    // For example, a value of 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace storwell
