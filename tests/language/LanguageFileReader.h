// Reads a shipped language file the way the plug-in host reads one: the root's child elements in order, the
// value of each element's first attribute as the key (raw bytes), the element's text as the text; white space
// kept as written. It also notes what the host would silently get wrong: an entry without an attribute (the
// host stops reading there) and a key given twice (the later text wins).
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace languagefiles {

struct LanguageEntry
{
    std::string key;
    QString text;
};

struct LanguageFile
{
    bool parsed = false;
    std::string error;                       // the XML reader's message when not parsed
    std::vector<LanguageEntry> entries;      // in file order, up to the first entry without an attribute
    int entriesWithoutKey = 0;               // child elements without any attribute
    std::vector<std::string> repeatedKeys;   // keys that appear more than once
};

LanguageFile ReadLanguageFile(const std::string& path);

}  // namespace languagefiles
