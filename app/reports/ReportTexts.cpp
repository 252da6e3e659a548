/*
 * Looks texts up with find, so a missing key gives an empty text without inserting the key, and
 * reads leading digits.
 */
#include "app/reports/ReportTexts.h"

#include "app/globals/Globals.h"

QString ReportText(const std::string& key)
{
    const auto found = gLanguageMap.find(key);
    return found == gLanguageMap.end() ? QString() : found->second;
}

QString ReportLabel(const std::string& key)
{
    return ReportText(key) + u':';
}

int LeadingNumber(const QString& text)
{
    long long number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // The cap at one billion keeps long digit runs within int; "12ab" gives 12.
        number = std::min<long long>(number * 10 + (c.unicode() - u'0'), 1'000'000'000);
    }
    return static_cast<int>(number);
}
