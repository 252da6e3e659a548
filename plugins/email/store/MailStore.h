#pragma once
// The mail settings file Mail.info (SQLite) in the user's Config folder: tables tb_mail_sender,
// tb_mail_recent and tb_mail_server. Every operation opens the file, works and closes it; every value is
// bound; a save replaces all three tables in one transaction, so the file holds the whole old or the whole
// new state. The folder is private to the user (0700) and so is the file (0600). The key that seals the
// password lives in the user's private state folder, not beside the file.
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
    QString keyFile;  // <private state>/Quillon/Secret.key: apart from the settings, so a copy of them cannot unseal
    QString legacyKeyFile;  // <user data>/Config/Secret.key, where earlier versions kept it; moved on first use
};

// What a load found.
enum class MailLoad {
    Loaded,
    StoreUnreadable,     // the file or its folder cannot be opened or read as the mail settings
    PasswordUnreadable,  // a stored password does not unseal (its key is missing, another one, or damaged)
};

// What a save did.
enum class MailSave {
    Saved,
    PasswordNotSealed,  // saved with an empty password: no key could be made to seal it
    NotSaved,           // a database error: the file keeps its whole old state
};

MailStorePaths MailStorePathsFor(const QString& userDataFolder, const QString& programFolder);

class MailStore
{
public:
    explicit MailStore(MailStorePaths paths, int busyTimeoutMs = kMailStoreBusyTimeoutMs);

    // Makes sure the folder, the file and its three tables exist; false after an error.
    bool ensure();
    // Fills `settings` from the file; after an error what was read so far stays. A password that does not
    // unseal is left empty.
    MailLoad load(MailSettings* settings);
    // Replaces the stored state by `settings` (servers and recipients keep their first occurrence only).
    MailSave save(const MailSettings& settings);
    // Deletes every recent recipient.
    bool clearRecent();

    const MailStorePaths& paths() const { return m_paths; }

private:
    MailStorePaths m_paths;
    int m_busyTimeoutMs;
    PasswordProtection m_protection;
};

}  // namespace emailstore
