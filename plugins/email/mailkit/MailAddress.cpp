/*
 * Parses addresses as the user types them. ParseAddressList splits a list at separators outside
 * double quotes and hands each entry to ParseAddress, which splits off a display name (unwrapped
 * by Unquoted) from the bracketed address. IsSafeEnvelopeAddress separately checks one bare
 * address before it goes on an SMTP command line.
 */
#include "plugins/email/mailkit/MailAddress.h"

namespace mailkit {
namespace {

QString Unquoted(QString name)
{
    name = name.trimmed();
    // Only a name that both starts and ends with a quote is unwrapped. Escaped quotes are restored
    // before escaped backslashes, so "A \"B\"" becomes A "B".
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
        name.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return name;
}

}  // namespace

MailAddress ParseAddress(const QString& text)
{
    const QString entry = text.trimmed();
    // The last '<' is used, so a '<' inside the name stays in the name. Example: a<b <c@d> gives
    // name a<b and address c@d. Without a closing '>', the whole entry is the address.
    const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && entry.endsWith(QLatin1Char('>')))
        return {Unquoted(entry.left(open)), entry.mid(open + 1, entry.size() - open - 2).trimmed()};
    return {QString(), entry};
}

std::vector<MailAddress> ParseAddressList(const QString& text)
{
    std::vector<MailAddress> addresses;
    QString current;
    bool quoted = false;
    const auto finish = [&] {
        if (!current.trimmed().isEmpty())
            addresses.push_back(ParseAddress(current));
        current.clear();
    };
    for (const QChar c : text) {
        // The quote character itself is kept in the entry. A separator only ends an entry while
        // the quote count is even.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char(',') || c == QLatin1Char(';')))
            finish();
        else
            current += c;
    }
    finish();
    return addresses;
}

bool IsSafeEnvelopeAddress(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // An index of -1 (no '@') or 0 (empty local part) fails, as does a trailing '@' (empty
    // domain).
    if (at <= 0 || at == address.size() - 1 || address.size() > kLongestAddress)
        return false;
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}

}  // namespace mailkit
