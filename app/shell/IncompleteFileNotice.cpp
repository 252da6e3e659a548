/*
 * Joins the general incomplete-file text with one line per missing kind, days before detail. The
 * result is empty when nothing is missing.
 */
#include "app/shell/IncompleteFileNotice.h"

QString IncompleteFileText(const MissingData& missing, LanguageMap& texts)
{
    if (!missing.Any())
        return {};
    QString text = texts["FileIncomplete"];
    if (missing.days)
        text += QLatin1Char('\n') + texts["FileIncompleteDays"];
    if (missing.detail)
        text += QLatin1Char('\n') + texts["FileIncompleteDetail"];
    return text;
}
