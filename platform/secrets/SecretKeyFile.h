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
// the final name, so two processes racing to create it end up sharing the winner's key. A missing folder is
// made, private to the user (0700); the key's own folder, when it is the user's, is made 0700 when it exists
// with wider rights.
std::optional<SecretKey> ReadOrCreateSecretKey(const QString& path);

enum class SecretKeyFileState { Missing, Usable, Damaged };
// Damaged: something is at the path but it is not a key this user can use (wrong size, not a regular file,
// another owner, unreadable).
SecretKeyFileState StateOfSecretKeyFile(const QString& path);

// Moves a usable key file to `to` (made as ReadOrCreateSecretKey makes it) when nothing is there yet, then
// removes `from`. False, leaving `from` as it is, when it is not usable or cannot be moved.
bool MoveSecretKeyFile(const QString& from, const QString& to);

// Removes the key file (once its key is kept elsewhere). False when it could not be removed.
bool RemoveSecretKeyFile(const QString& path);

// Renames a damaged key file (or whatever else stands at the key's path) aside, to `path` + ".damaged" or, when
// a copy was set aside there before, to the first free `path` + ".damaged.N" (N from 2), so that a new key can
// take its place; a copy set aside before is never replaced, also where the file system refuses the no-replace
// rename (see MoveToFreeName). False when it could not be renamed (it then stays where it is).
bool SetAsideSecretKeyFile(const QString& path);
// Renames a damaged key file aside in the same way, beside `besideKey`, in the key's folder (made as for a key):
// out of a folder where it does not belong.
bool SetAsideSecretKeyFile(const QString& path, const QString& besideKey);

}  // namespace platform
