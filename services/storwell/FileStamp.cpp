/*
 * CurrentStamp formats the platform clock's local time without zero padding; this is the form
 * FileList stores. ListedStamp scans a stored text with ScanStamp, checks that it is a real date
 * and time, and rewrites it with zero padding for the file list. Any text that fails is dropped
 * from the list.
 */
#include "FileStamp.h"

#include "platform/clock/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <limits>

namespace storwell {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Reads the six numbers of "%d-%d-%d %d:%d:%d": blanks may come before each number and between the date
// and the time; the separators must be there. Text after the sixth number is ignored.
std::optional<std::array<int, 6>> ScanStamp(const QString& text)
{
    // A space here stands for a run of blanks, possibly none. The final '\0' means nothing has to
    // follow the sixth number.
    constexpr std::array<char16_t, 6> kSeparatorAfter{u'-', u'-', u' ', u':', u':', u'\0'};
    std::array<int, 6> numbers{};
    qsizetype i = 0;
    for (size_t field = 0; field < numbers.size(); ++field) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        const qsizetype digitsStart = i;
        int64_t value = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            value = value * 10 + (text[i].unicode() - u'0');
            // The value is checked after every digit, so the 64-bit accumulator stops before it
            // can overflow. A field beyond INT_MAX fails the whole scan.
            if (value > std::numeric_limits<int>::max())
                return std::nullopt;
        }
        // A sign with no digits after it fails.
        if (i == digitsStart)
            return std::nullopt;
        // Negative fields are accepted, so the "-1" fields of the clock-failure stamp scan through
        // and are rejected later by ListedStamp.
        numbers[field] = static_cast<int>(negative ? -value : value);

        const char16_t separator = kSeparatorAfter[field];
        if (separator == u' ') {
            while (i < text.size() && IsBlank(text[i]))
                ++i;
        } else if (separator != u'\0') {
            if (i >= text.size() || text[i] != separator)
                return std::nullopt;
            ++i;
        }
    }
    return numbers;
}

}  // namespace

QString CurrentStamp()
{
    const QDateTime now = platform::CurrentDateTime();
    if (!now.isValid())
        return QStringLiteral("0-0-0 -1:-1:-1");
    const QDate date = now.date();
    const QTime time = now.time();
    return QString::asprintf("%d-%d-%d %d:%d:%d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

std::optional<QString> ListedStamp(const QString& stored)
{
    const std::optional<std::array<int, 6>> n = ScanStamp(stored);
    if (!n)
        return std::nullopt;
    const auto [year, month, day, hour, minute, second] = *n;
    // Year 0 of the clock-failure stamp fails the year check, and -1 fails QTime::isValid, so that
    // stamp is never listed. In the output, the year is padded to four digits and each other field
    // to two.
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

}  // namespace storwell
