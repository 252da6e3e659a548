#include "plugins/email/store/PasswordProtection.h"

#include "platform/secrets/SecretKeyFile.h"

namespace emailstore {

PasswordProtection::PasswordProtection(const QString& keyFile, const QString& legacyKeyFile)
    : m_keyFile(keyFile), m_legacyKeyFile(legacyKeyFile), m_box(keyFile, QByteArrayLiteral("Quillon mail password v1"))
{
}

void PasswordProtection::AdoptLegacyKey() const
{
    if (m_legacyKeyFile.isEmpty() || m_keyFile.isEmpty())
        return;
    switch (platform::StateOfSecretKeyFile(m_legacyKeyFile)) {
    case platform::SecretKeyFileState::Usable:
        platform::MoveSecretKeyFile(m_legacyKeyFile, m_keyFile);
        break;
    case platform::SecretKeyFileState::Damaged:  // may still hold key bytes: never left beside the settings
        platform::SetAsideSecretKeyFile(m_legacyKeyFile, m_keyFile);
        break;
    case platform::SecretKeyFileState::Missing:
        break;
    }
}

std::optional<QString> PasswordProtection::protect(const QString& password) const
{
    if (password.isEmpty())
        return QString();
    if (m_keyFile.isEmpty())
        return std::nullopt;
    // What stands at the key's path and is no usable key is set aside first, so that an earlier version's key
    // or a new one can take the place. When it cannot be moved, no key file can be made there and only a key
    // in the desktop's keyring seals.
    if (platform::StateOfSecretKeyFile(m_keyFile) == platform::SecretKeyFileState::Damaged)
        platform::SetAsideSecretKeyFile(m_keyFile);
    AdoptLegacyKey();
    const auto sealed = m_box.seal(password.toUtf8());
    if (!sealed)
        return std::nullopt;
    return QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> PasswordProtection::unprotect(const QString& stored) const
{
    if (stored.isEmpty())
        return QString();
    AdoptLegacyKey();
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto plain = m_box.open(*decoded);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

}  // namespace emailstore
