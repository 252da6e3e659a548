#pragma once
// A file read whole into memory, as the checks that judge a user file before it is written read it.
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

namespace platform {

// The bytes of the file at `path`; nothing where it cannot be opened for reading.
std::optional<std::vector<uint8_t>> readWholeFile(const QString& path);

}  // namespace platform
