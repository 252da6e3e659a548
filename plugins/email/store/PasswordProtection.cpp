#include "plugins/email/store/PasswordProtection.h"

namespace emailstore {

PasswordProtection::PasswordProtection(const QString& keyFile)
    : m_box(keyFile, QByteArrayLiteral("Quillon mail password v1"))
{
}

QString PasswordProtection::protect(const QString& password) const
{
    if (password.isEmpty())
        return {};
    const auto sealed = m_box.seal(password.toUtf8());
    return sealed ? QString::fromLatin1(sealed->toBase64()) : QString();
}

QString PasswordProtection::unprotect(const QString& stored) const
{
    if (stored.isEmpty())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const auto plain = m_box.open(*decoded);
    return plain ? QString::fromUtf8(*plain) : QString();
}

}  // namespace emailstore
