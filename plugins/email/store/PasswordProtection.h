#pragma once
// The stored form of the sender's password: sealed with the user's secret key (see platform::SecretBox) for
// the mail-password purpose only, as Base64 text. An empty password is stored as an empty text.
#include "platform/secrets/SecretBox.h"

#include <QString>

namespace emailstore {

class PasswordProtection
{
public:
    explicit PasswordProtection(const QString& keyFile);

    // Empty when the password is empty or no key can be made (a password is never stored in clear).
    QString protect(const QString& password) const;
    // Empty for a value that does not unseal (another key, another form, damaged): the user types it again.
    QString unprotect(const QString& stored) const;

private:
    platform::SecretBox m_box;
};

}  // namespace emailstore
