/*
 * Finds a text's argument places with a single regular expression, then describes them as one
 * comparable line.
 */
#include "tests/language/Placeholders.h"

#include <QRegularExpression>

#include <algorithm>

namespace languagefiles {

Placeholders FindPlaceholders(const QString& text)
{
    static const QRegularExpression place(
        QStringLiteral("%%|%[-+#0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L|q|z|j|t)?([diouxXeEfgGcspn])|%(\\d{1,2})"));
    Placeholders found;
    for (auto match = place.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch one = match.next();
        if (one.hasCaptured(1))
            found.printfKinds << one.captured(1);
        else if (one.hasCaptured(2))
            found.numbered << one.captured(2).toInt();
    }
    // Sorting makes "%2 of %1" and "%1 of %2" describe alike.
    std::sort(found.numbered.begin(), found.numbered.end());
    return found;
}

QString Describe(const Placeholders& placeholders)
{
    QStringList parts;
    for (const QString& kind : placeholders.printfKinds)
        parts << QLatin1Char('%') + kind;
    for (int number : placeholders.numbered)
        parts << QLatin1Char('%') + QString::number(number);
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QLatin1Char(' '));
}

}  // namespace languagefiles
