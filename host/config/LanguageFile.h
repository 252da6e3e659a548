#pragma once
// A language file: XML whose root holds one entry per text. The key is the value of an entry's first
// attribute (whatever its name), the text is the entry's first child when that is text (UTF-8). The first
// entry without any attribute ends the list; a later entry with the same key replaces the earlier text.
#include "LanguageMap.h"
#include "host/config/XmlFile.h"

#include <QString>

// Reads the file into `table` without emptying it first: keys the file lacks keep their texts. A file
// that cannot be read or is not well-formed changes nothing.
XmlReadOutcome ReadLanguageFile(const QString& path, LanguageMap* table);
