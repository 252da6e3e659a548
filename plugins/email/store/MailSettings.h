#pragma once
// What the mail store keeps: one sender, the servers used and the recent recipients, most recent first.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace emailstore {

struct MailServerEntry
{
    QString host;
    int port = 0;
};

struct MailSettings
{
    QString senderName;
    QString account;
    QString password;           // plain text in memory only
    QString serverText;
    std::optional<int> port;    // from the sender row, when it reads as a whole number
    std::vector<MailServerEntry> servers;
    QStringList recents;
};

// A text that is an optional sign and decimal digits only (after trimming) and fits an int.
std::optional<int> ParseWholeNumber(const QString& text);

}  // namespace emailstore
