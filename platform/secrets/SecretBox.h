#pragma once
// Per-user protection of small secrets at rest: AES-256-GCM with a random 32-byte key of the user, kept in the
// desktop's Secret Service (one key per purpose) when one answers, else in a private (0600) key file. A key found
// in the file while the service answers without one is moved into the service, and the file removed once the
// service holds it. The sealed form is: version byte 1 | 12-byte random nonce | cipher text |
// 16-byte tag. The purpose label is authenticated with it, so a sealed value cannot pass for another secret.
#include "platform/secrets/SecretKeyFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class SecretBox
{
public:
    explicit SecretBox(QString keyFile, QByteArray purpose);

    // Seals `plain`, making the key first when there is none. Nullopt when no key is available.
    std::optional<QByteArray> seal(const QByteArray& plain) const;
    // The plain text, or nullopt when the value is not one this key sealed for this purpose (or no key exists).
    std::optional<QByteArray> open(const QByteArray& sealed) const;

private:
    std::optional<SecretKey> key(bool create) const;

    QString m_keyFile;
    QByteArray m_purpose;
};

}  // namespace platform
