/*
 * Loads the file with TinyXML and turns the root's children into keyed entries; it stops taking
 * entries at the first child without an attribute, still counts such children, and records
 * repeated keys.
 */
#include "tests/language/LanguageFileReader.h"

#include <tinyxml.h>

#include <set>

namespace languagefiles {

LanguageFile ReadLanguageFile(const std::string& path)
{
    LanguageFile file;
    // A global TinyXML switch, set before loading so that texts keep their spaces as written.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        file.error = document.ErrorDesc() ? document.ErrorDesc() : "unreadable";
        return file;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        file.error = "no root element";
        return file;
    }
    file.parsed = true;

    std::set<std::string> seen;
    bool listEnded = false;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const TiXmlAttribute* keyAttribute = entry->FirstAttribute();
        if (!keyAttribute) {
            ++file.entriesWithoutKey;
            listEnded = true;
            continue;
        }
        if (listEnded)
            continue;
        const std::string key = keyAttribute->Value();
        // A key is listed again each time it repeats, so a key given three times appears twice;
        // every text stays in entries.
        if (!seen.insert(key).second)
            file.repeatedKeys.push_back(key);
        const char* text = entry->GetText();
        file.entries.push_back({key, QString::fromUtf8(text ? text : "")});
    }
    return file;
}

}  // namespace languagefiles
