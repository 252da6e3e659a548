#pragma once
// The file that keeps the wave configurations: XML, one <Profile> per device class seen, and the class last
// asked for.
//
//   <WaveConfig current="2">
//     <Profile class="2" label="KV2">
//       <Channel name="Pressure" id="0" enabled="1" visible="1" order="1"/>  (eight, ids 0..7 in order)
//     </Profile>
//   </WaveConfig>
#include "WaveConfig.h"

#include <QString>

#include <array>
#include <optional>

namespace setting {

struct WaveConfigFileContents
{
    int currentClass = 0;
    std::array<std::optional<WaveConfig>, kWaveDeviceClassCount> profiles;
};

// A missing, unreadable or malformed file gives no profiles and class 0; a profile that is not exactly eight
// channels with ids 0..7 in order, flags "0"/"1" and an order of 1..8, or whose class is not 0..2 or appears
// twice, is left out. Nothing is read beyond the file's first 64 KiB (a longer file counts as malformed).
WaveConfigFileContents ReadWaveConfigFile(const QString& path);

// Writes the whole file through a temporary file in the same folder (flushed, then renamed into place),
// creating the folder when it is missing. False when any step fails; the old file is then left as it was.
bool WriteWaveConfigFile(const QString& path, const WaveConfigFileContents& contents);

}  // namespace setting
