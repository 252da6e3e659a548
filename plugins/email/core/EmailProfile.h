#pragma once
// The plug-in's profile Email.INI, section "Email", in the Config folder of the user's data folder (beside
// Mail.info): the mail-client choice (HasDefault, Client) and the sender's security settings
// (ExtraCaFile: one more trusted CA file; AllowPlainText: 1 lets the password go out without TLS).
#include "plugins/email/mailkit/SmtpConnection.h"

#include <QString>

namespace email {

inline constexpr int kClientSystem = 0;
inline constexpr int kClientBuiltIn = 1;

class EmailProfile
{
public:
    explicit EmailProfile(const QString& userDataFolder);

    int hasDefault() const;
    int client() const;
    // Writes both values; false when the file could not be written.
    bool writeChoice(int hasDefault, int client) const;
    mailkit::SmtpSecurity security() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace email
