#pragma once
// Per-user protection of small secrets at rest: AES-256-GCM with a random 32-byte key kept in a private
// (0600) key file of the user. The sealed form is: version byte 1 | 12-byte random nonce | cipher text |
// 16-byte tag. The purpose label is authenticated with it, so a sealed value cannot pass for another secret.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class SecretBox
{
public:
    explicit SecretBox(QString keyFile, QByteArray purpose);

    // Seals `plain`, making the key file first when it does not exist. Nullopt when no key is available.
    std::optional<QByteArray> seal(const QByteArray& plain) const;
    // The plain text, or nullopt when the value is not one this key sealed for this purpose (or no key exists).
    std::optional<QByteArray> open(const QByteArray& sealed) const;

private:
    QString m_keyFile;
    QByteArray m_purpose;
};

}  // namespace platform
