/*
 * Keeps one waveform channel configuration per device class in WaveConfig.xml under the user data
 * folder's Config folder, using WaveConfigFile to read and write it. A missing or unusable profile
 * falls back to DefaultWaveConfig for that class. ReadWaveConfig with a class also writes that
 * class's profile back and marks it current when it was not stored or not current, so a read can
 * change the file. ChangeWaveConfig validates first, then rewrites the file, keeping the other
 * classes' profiles.
 */
#include "OperateXML.h"

#include "Hearthkit.h"
#include "WaveConfigFile.h"

#include <utility>

namespace {

// The positions of "SpO2" and "Pulse" in the default channel names.
constexpr int kSpO2Channel = 4;
constexpr int kPulseChannel = 7;

bool IsDeviceClass(int deviceClass)
{
    return deviceClass >= 0 && deviceClass < kWaveDeviceClassCount;
}

QString UserConfigFolder()
{
    // A system object is created only to find the folder and is freed straight after.
    Hearthkit* system = nullptr;
    CreateSystemObject(&system);
    if (!system)
        return {};
    const QString userData = system->GetUserDataFolder();
    FreeSystemObject(system);
    // With no data folder the path is empty, so reads give defaults and writes fail.
    return userData.isEmpty() ? QString() : userData + QLatin1String("/Config");
}

bool IsStorable(const WaveConfig& config)
{
    if (!IsDeviceClass(config.deviceClass))
        return false;
    // Each channel's id must equal its position, so channel 3 must carry id 3.
    for (int i = 0; i < kWaveChannelCount; ++i)
        if (config.channels[i].id != i)
            return false;
    return true;
}

WaveConfig ProfileOrDefaults(const setting::WaveConfigFileContents& contents, int deviceClass)
{
    const auto& profile = contents.profiles[deviceClass];
    // A class without a stored profile, such as class 1, gets class 1's defaults.
    return profile ? *profile : DefaultWaveConfig(deviceClass);
}

}  // namespace

QString WaveDeviceLabel(int deviceClass)
{
    switch (deviceClass) {
    case 1: return QStringLiteral("KV15");
    case 2: return QStringLiteral("KV2");
    // Every class other than 1 and 2, including out-of-range values, is labelled KV13.
    default: return QStringLiteral("KV13");
    }
}

WaveConfig DefaultWaveConfig(int deviceClass)
{
    static const char* const names[kWaveChannelCount] = {
        "Pressure", "Leak", "Apnea", "Flow", "SpO2", "Tidal Volume", "Resp. Rate", "Pulse"};
    WaveConfig config;
    // An out-of-range class falls back to class 0.
    config.deviceClass = IsDeviceClass(deviceClass) ? deviceClass : 0;
    for (int i = 0; i < kWaveChannelCount; ++i) {
        // Class 2 enables and shows all channels; other classes hide SpO2 and Pulse. Orders run
        // from 1 upwards in name order.
        const bool shown = config.deviceClass == 2 || (i != kSpO2Channel && i != kPulseChannel);
        config.channels[i] = WaveChannel{QString::fromLatin1(names[i]), i, shown, shown, i + 1};
    }
    return config;
}

COperateXML::COperateXML()
{
    const QString folder = UserConfigFolder();
    // Without a folder the path stays empty, so ChangeWaveConfig reports NoConfigFolder.
    if (!folder.isEmpty())
        m_filePath = folder + QLatin1String("/WaveConfig.xml");
}

COperateXML::COperateXML(QString filePath) : m_filePath(std::move(filePath)) {}

WaveConfig COperateXML::ReadWaveConfig() const
{
    const auto contents = setting::ReadWaveConfigFile(m_filePath);
    return ProfileOrDefaults(contents, contents.currentClass);
}

WaveConfig COperateXML::ReadWaveConfig(int deviceClass) const
{
    // Out-of-range classes are treated as class 0, like DefaultWaveConfig does.
    if (!IsDeviceClass(deviceClass))
        deviceClass = 0;
    auto contents = setting::ReadWaveConfigFile(m_filePath);
    const WaveConfig config = ProfileOrDefaults(contents, deviceClass);
    // Nothing is written when the file already holds this class's profile and that class is
    // current.
    if (contents.profiles[deviceClass] && contents.currentClass == deviceClass)
        return config;
    // A failed write is not reported: the caller shows the same configuration either way.
    contents.profiles[deviceClass] = config;
    contents.currentClass = deviceClass;
    setting::WriteWaveConfigFile(m_filePath, contents);
    return config;
}

WaveStoreOutcome COperateXML::ChangeWaveConfig(const WaveConfig& config) const
{
    // Validation comes first, so a bad configuration reports InvalidConfig even when there is no
    // folder.
    if (!IsStorable(config))
        return WaveStoreOutcome::InvalidConfig;
    if (m_filePath.isEmpty())
        return WaveStoreOutcome::NoConfigFolder;
    // The file is read first so the profiles of other classes are kept.
    auto contents = setting::ReadWaveConfigFile(m_filePath);
    contents.profiles[config.deviceClass] = config;
    contents.currentClass = config.deviceClass;
    return setting::WriteWaveConfigFile(m_filePath, contents) ? WaveStoreOutcome::Stored
                                                               : WaveStoreOutcome::WriteFailed;
}
