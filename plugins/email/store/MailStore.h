#pragma once
// The mail settings file Mail.info (SQLite) in the user's Config folder: tables tb_mail_sender,
// tb_mail_recent and tb_mail_server. Every operation opens the file, works and closes it; every value is
// bound; a save replaces all three tables in one transaction, so the file holds the whole old or the whole
// new state. The folder is private to the user (0700) and so is the file (0600).
#include "plugins/email/store/MailSettings.h"
#include "plugins/email/store/PasswordProtection.h"

#include <QString>

namespace emailstore {

inline constexpr int kMailStoreBusyTimeoutMs = 60000;

struct MailStorePaths
{
    QString folder;   // <user data>/Config
    QString file;     // <user data>/Config/Mail.info
    QString seed;     // <program>/Config/Mail.info, copied once when the file is missing
    QString keyFile;  // <user data>/Config/Secret.key
};

MailStorePaths MailStorePathsFor(const QString& userDataFolder, const QString& programFolder);

class MailStore
{
public:
    explicit MailStore(MailStorePaths paths, int busyTimeoutMs = kMailStoreBusyTimeoutMs);

    // Makes sure the folder, the file and its three tables exist; false after an error.
    bool ensure();
    // Fills `settings` from the file; after an error what was read so far stays and the result is false.
    bool load(MailSettings* settings);
    // Replaces the stored state by `settings` (servers and recipients keep their first occurrence only).
    bool save(const MailSettings& settings);
    // Deletes every recent recipient.
    bool clearRecent();

    const MailStorePaths& paths() const { return m_paths; }

private:
    MailStorePaths m_paths;
    int m_busyTimeoutMs;
    PasswordProtection m_protection;
};

}  // namespace emailstore
