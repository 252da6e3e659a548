#pragma once
// Addresses as the user writes them: "name <address>" or a bare address, in lists separated by "," or ";"
// outside double quotes.
#include <QString>

#include <vector>

namespace mailkit {

struct MailAddress
{
    QString name;     // display name, may be empty
    QString address;  // the address alone
};

// One entry: surrounding white space removed; "Name <a@b>" or "\"Name\" <a@b>" gives both parts.
MailAddress ParseAddress(const QString& text);

// Splits at "," and ";" outside double quotes, trims each entry and drops empty ones.
std::vector<MailAddress> ParseAddressList(const QString& text);

inline constexpr qsizetype kLongestAddress = 254;  // bytes: the longest path SMTP carries, less its brackets

// True when the address can go on an SMTP command line as a mailbox: a local part, "@" and a domain, all
// printable ASCII without spaces, '<' or '>', at most kLongestAddress bytes.
bool IsSafeEnvelopeAddress(const QString& address);

}  // namespace mailkit
