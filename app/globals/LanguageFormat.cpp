/*
 * Puts a number into a printf-style language text. Only the first integer conversion (flags,
 * width, l or h, then d, i or u) is replaced by the number's decimal digits. "%%" becomes "%", and
 * any other "%" is copied unchanged.
 */
#include "app/globals/LanguageFormat.h"

namespace {

bool IsFlag(QChar c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'0' || c == u'#';
}

// The length of the integer conversion that starts at `percent`, or 0 when none starts there.
qsizetype IntegerConversionLength(const QString& text, qsizetype percent)
{
    qsizetype at = percent + 1;
    // For example, "%-05ld" reads the flags "-0", the width 5, the "l" and then "d", for a length
    // of 6. A precision such as "%.2d" is not recognized and returns 0.
    while (at < text.size() && IsFlag(text[at]))
        ++at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    while (at < text.size() && (text[at] == u'l' || text[at] == u'h'))
        ++at;
    if (at < text.size() && (text[at] == u'd' || text[at] == u'i' || text[at] == u'u'))
        return at + 1 - percent;
    return 0;
}

}  // namespace

QString SubstituteNumber(const QString& text, long long number)
{
    QString result;
    result.reserve(text.size() + 20);
    bool substituted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        // After one substitution the length is forced to 0, so later conversions are copied
        // verbatim.
        const qsizetype length = substituted ? 0 : IntegerConversionLength(text, i);
        if (length == 0) {
            result += text[i];
            continue;
        }
        result += QString::number(number);
        substituted = true;
        // Skips the rest of the conversion, since the loop's increment adds the last character.
        i += length - 1;
    }
    return result;
}
