/*
 * Reads one integer from an INI file line by line. A bracketed line sets whether the keys after it
 * belong to the wanted section, and the first key in it with a matching name decides the result.
 * LeadingProfileInteger parses the value's digits and clamps large values.
 */
#include "platform/files/ProfileFile.h"

#include <QFile>

#include <limits>

namespace platform {
namespace {

// The leading integer of a trimmed value, or nothing when it starts with no digit.
bool LeadingProfileInteger(const QString& value, int& result)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) {
        negative = value[i] == u'-';
        ++i;
    }
    // An empty value, or a sign with no digit after it, reports no number, and the caller uses the
    // default.
    if (i >= value.size() || !value[i].isDigit())
        return false;
    long long number = 0;
    // Parsing stops at the first character that is not 0 to 9, so "12abc" reads as 12.
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        number = number * 10 + (value[i].unicode() - u'0');
        // Clamping at each step keeps number from overflowing; "99999999999" reads as 2147483647,
        // and its negative as -2147483647.
        if (number > std::numeric_limits<int>::max())
            number = std::numeric_limits<int>::max();
    }
    result = static_cast<int>(negative ? -number : number);
    return true;
}

}  // namespace

int ReadProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return defaultValue;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without ']' takes the rest of the line as its name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Every header resets inSection, so the next section ends the wanted one; a repeated
            // wanted section is searched again.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        int value = 0;
        // The first matching key decides, even when its value has no digits; later duplicates are
        // never read.
        return LeadingProfileInteger(line.mid(equals + 1).trimmed(), value) ? value : defaultValue;
    }
    return defaultValue;
}

}  // namespace platform
