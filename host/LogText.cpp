/*
 * Scans the text once, left to right. A "%s" past the last value stays as written, as does a lone
 * '%' at the end: "%s%%" with "a" gives "a%".
 */
#include "host/LogText.h"

QString FillTextValues(const QString& text, const QStringList& values)
{
    QString filled;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar following = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'%' && following == u'%') {
            filled += u'%';
            ++i;
        } else if (c == u'%' && following == u's' && next < values.size()) {
            filled += values[next++];
            ++i;
        } else {
            filled += c;
        }
    }
    return filled;
}
