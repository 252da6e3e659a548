#pragma once
// The stored form of the sender's password: sealed with the user's secret key (see platform::SecretBox) for
// the mail-password purpose only, as Base64 text. An empty password is stored as an empty text. The key lives
// apart from the mail settings (a copy of them does not take it): in the desktop's keyring when one answers, else
// in the private key file; a key left beside the settings by an earlier version is moved away on first use (into
// use when it is usable, set aside as damaged in the private folder otherwise).
#include "platform/secrets/SecretBox.h"

#include <QString>

#include <optional>

namespace emailstore {

class PasswordProtection
{
public:
    PasswordProtection(const QString& keyFile, const QString& legacyKeyFile);

    // Empty for an empty password; nullopt when no key can be made to seal it (a password is never stored in
    // clear). A damaged key file is set aside first, so that a new key takes its place: what it sealed was lost
    // with it.
    std::optional<QString> protect(const QString& password) const;
    // Nullopt for a value that does not unseal (no key, another key, a damaged key or value): the user types
    // the password again.
    std::optional<QString> unprotect(const QString& stored) const;

private:
    void AdoptLegacyKey() const;

    QString m_keyFile;
    QString m_legacyKeyFile;
    platform::SecretBox m_box;
};

}  // namespace emailstore
