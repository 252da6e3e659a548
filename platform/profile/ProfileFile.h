#pragma once
// Private profile files (INI): sections of key=value lines, read and written with the semantics of the
// classic profile functions. Section and key names match without regard to case. Every write replaces the
// whole file through a temporary file in the same folder (flushed, renamed); new files are private (0600).
#include <QString>

namespace platform {

// The value's leading whole number (white space, optional sign, decimal digits); 0 when the value does not
// start with one; `fallback` when the file, section or key is missing or the value is empty.
int ReadProfileInt(const QString& file, const QString& section, const QString& key, int fallback);

// The value with surrounding white space removed, or `fallback` when the key is missing.
QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& fallback = {});

// Sets the key (adding the section and key when missing). False when the file could not be written or a text
// holds a line break; the old
// file then stays as it was.
bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

}  // namespace platform
