/*
 * Copies a parsed language file's entries into a table, keyed by each entry's first attribute
 * value.
 */
#include "host/config/LanguageFile.h"

#include <tinyxml.h>

XmlReadOutcome ReadLanguageFile(const QString& path, LanguageMap* table)
{
    const XmlFile file = ReadXmlFile(path);
    if (file.outcome != XmlReadOutcome::Read)
        return file.outcome;
    // Root() is non-null here, since Read implies a root element.
    for (const TiXmlElement* entry = file.Root()->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const TiXmlAttribute* key = entry->FirstAttribute();
        if (!key)
            break;
        (*table)[XmlText(key->Value())] = QString::fromUtf8(XmlText(entry->GetText()));
    }
    return XmlReadOutcome::Read;
}
