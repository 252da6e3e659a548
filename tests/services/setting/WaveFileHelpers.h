#pragma once
// Small helpers for the wave configuration tests: the file's place under a scratch home, raw bytes in and out.
#include "tests/support/ScratchHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace settingtests {

inline QString WaveFilePath(const testsupport::ScratchHome& home)
{
    return home.path() + QStringLiteral("/.local/share/Quillon/Config/WaveConfig.xml");
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace settingtests
