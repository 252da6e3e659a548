/*
 * Reads and writes Email.INI through the platform profile functions; an empty user data folder
 * leaves the path empty, and writeChoice then writes nothing and returns false.
 */
#include "plugins/email/core/EmailProfile.h"

#include "platform/profile/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace email {
namespace {

const QString kSection = QStringLiteral("Email");

}  // namespace

EmailProfile::EmailProfile(const QString& userDataFolder)
    : m_path(userDataFolder.isEmpty() ? QString() : QDir(userDataFolder).filePath(QStringLiteral("Config/Email.INI")))
{
}

int EmailProfile::hasDefault() const
{
    return platform::ReadProfileInt(m_path, kSection, QStringLiteral("HasDefault"), 0);
}

int EmailProfile::client() const
{
    return platform::ReadProfileInt(m_path, kSection, QStringLiteral("Client"), 0);
}

bool EmailProfile::writeChoice(int hasDefault, int client) const
{
    if (m_path.isEmpty())
        return false;
    const QString folder = QFileInfo(m_path).absolutePath();
    // A missing Config folder is created and limited to its owner before the file is written.
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Client is written only if writing HasDefault succeeded.
    return platform::WriteProfileString(m_path, kSection, QStringLiteral("HasDefault"), QString::number(hasDefault))
        && platform::WriteProfileString(m_path, kSection, QStringLiteral("Client"), QString::number(client));
}

mailkit::SmtpSecurity EmailProfile::security() const
{
    mailkit::SmtpSecurity security;
    security.extraCaFile = platform::ReadProfileString(m_path, kSection, QStringLiteral("ExtraCaFile"));
    // Only exactly 1 allows plain text; any other value keeps it off.
    security.allowPlainText = platform::ReadProfileInt(m_path, kSection, QStringLiteral("AllowPlainText"), 0) == 1;
    return security;
}

}  // namespace email
