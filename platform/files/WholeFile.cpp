/*
 * Reads a file's bytes into a vector; nullopt when the file cannot be opened, and an empty vector
 * for an empty file.
 */
#include "platform/files/WholeFile.h"

#include <QFile>

namespace platform {

std::optional<std::vector<uint8_t>> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray read = file.readAll();
    return std::vector<uint8_t>(read.begin(), read.end());
}

}  // namespace platform
