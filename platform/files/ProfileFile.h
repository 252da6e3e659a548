#pragma once
// Reading an integer from a profile (INI) file as the classic profile calls do: section and key are matched
// without regard to case, the value is trimmed and read from its leading decimal digits (an optional sign
// first); a missing file, section or key gives the default, and so does a value without digits.
#include <QString>

namespace platform {

int ReadProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue);

}  // namespace platform
