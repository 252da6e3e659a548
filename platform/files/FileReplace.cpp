#include "platform/files/FileReplace.h"

#include "platform/files/FileCopy.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace platform {

ReplaceOutcome saveReplacing(const QString& path, std::span<const uint8_t> bytes, bool keepBackup)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (keepBackup && QFileInfo::exists(path)) {
        if (const int error = copyFileReplacing(path, path + QStringLiteral(".bak")); error != 0) {
            file.cancelWriting();
            return {false, QString::fromLocal8Bit(std::strerror(error))};
        }
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

}  // namespace platform
