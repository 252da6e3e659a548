#include "platform/files/FileReplace.h"

#include "platform/files/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace platform {

namespace {

// `copyPath` empty: the file replaced is not copied.
ReplaceOutcome Replace(const QString& path, std::span<const uint8_t> bytes, const QString& copyPath)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    const auto size = static_cast<qint64>(bytes.size());
    // The bytes a write holds back reach the file here, so that a disk that cannot hold them fails the replace
    // before anything else happens (the commit would rename a cut-off file into place).
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (!copyPath.isEmpty() && QFileInfo::exists(path)) {
        if (const int error = copyFileReplacing(path, copyPath); error != 0) {
            file.cancelWriting();
            return {false, QString::fromLocal8Bit(std::strerror(error))};
        }
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

}  // namespace

ReplaceOutcome saveReplacing(const QString& path, std::span<const uint8_t> bytes, bool keepBackup)
{
    return Replace(path, bytes, keepBackup ? path + QStringLiteral(".bak") : QString());
}

ReplaceOutcome saveReplacingKeeping(const QString& path, std::span<const uint8_t> bytes, const QString& keptPath)
{
    const bool keptBefore = QFileInfo::exists(keptPath);
    ReplaceOutcome outcome = Replace(path, bytes, keptPath);
    if (!outcome.ok && !keptBefore)
        QFile::remove(keptPath);  // the file is as it was: no copy of it is left behind
    return outcome;
}

}  // namespace platform
