#pragma once
// The user's secret key file: 32 random bytes, readable by its owner only.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

using SecretKey = std::array<uint8_t, 32>;

// Reads the key; a key file that others may read is made private first. Nullopt when it is missing or malformed.
std::optional<SecretKey> ReadSecretKey(const QString& path);

// Reads the key, or creates it: the random key is written to a private temporary file that is then linked to
// the final name, so two processes racing to create it end up sharing the winner's key.
std::optional<SecretKey> ReadOrCreateSecretKey(const QString& path);

}  // namespace platform
