/*
 * Makes, checks and double-quotes the per-folder table names.
 */
#include "plugins/tidewire/archiveindex/IndexTables.h"

namespace archiveindex {
namespace {

constexpr QLatin1StringView kArchiveTablePrefix("userInfo");
// Enough digits for any row identifier SQLite gives.
constexpr qsizetype kLongestItemDigits = 19;

}  // namespace

QString ArchiveTableName(int item)
{
    return kArchiveTablePrefix + QString::number(item);
}

bool IsArchiveTableName(const QString& name)
{
    if (!name.startsWith(kArchiveTablePrefix))
        return false;
    const qsizetype digits = name.size() - kArchiveTablePrefix.size();
    // The bare prefix, or more than 19 characters after it, is refused; the loop then refuses any
    // non-digit.
    if (digits < 1 || digits > kLongestItemDigits)
        return false;
    for (qsizetype i = kArchiveTablePrefix.size(); i < name.size(); ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    return true;
}

QByteArray QuotedTableName(const QString& name)
{
    // After the check the name is ASCII letters and digits: toLatin1 keeps it whole and no quote
    // needs doubling.
    return '"' + name.toLatin1() + '"';
}

}  // namespace archiveindex
