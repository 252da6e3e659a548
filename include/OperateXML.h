#pragma once
// The wave configuration store of the Setting library (libSetting.so), as the detail view and the
// wave-settings dialog use it. It keeps one configuration per device class in one file of the user's
// configuration folder; what it returns is always complete and valid (a missing or damaged file, or a
// damaged class, gives that class's defaults). The object holds no state beyond the file's path.
#include "WaveConfig.h"

#include <QString>

// InvalidConfig: a class outside 0..2 or an item whose id is not its position; nothing is written.
enum class WaveStoreOutcome { Stored, InvalidConfig, NoConfigFolder, WriteFailed };

// "KV13", "KV15" or "KV2"; a class outside 0..2 counts as 0.
QString WaveDeviceLabel(int deviceClass);
// The defaults of a class: class 2 shows every channel; the others every channel but SpO2 and pulse.
WaveConfig DefaultWaveConfig(int deviceClass);

class COperateXML
{
public:
    // The file "WaveConfig.xml" in the folder "Config" of the user's data folder.
    COperateXML();
    explicit COperateXML(QString filePath);

    // The configuration of the class last asked for (the one the wave-settings dialog edits); class 0
    // when no class has been asked for yet.
    WaveConfig ReadWaveConfig() const;
    // The configuration of `deviceClass`, which becomes the class last asked for. Defaults are stored
    // only for a class that has no configuration yet; a class's stored choices are never replaced here.
    WaveConfig ReadWaveConfig(int deviceClass) const;
    // Stores `config` as the configuration of its class, which becomes the class last asked for.
    WaveStoreOutcome ChangeWaveConfig(const WaveConfig& config) const;

    const QString& FilePath() const { return m_filePath; }

private:
    QString m_filePath;
};
