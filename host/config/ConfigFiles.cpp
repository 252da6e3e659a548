/*
 * Reads the three Config XML files with TinyXML by position rather than by element name, turning
 * texts and attributes into plug-in entries, the menu tree and the hidden names. Each reader
 * returns the file's outcome early unless the file was read, and appends to the caller's
 * container.
 */
#include "host/config/ConfigFiles.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

std::string ChildText(const TiXmlElement* element)
{
    // A missing element gives an empty string.
    return element ? XmlText(element->GetText()) : std::string();
}

_MenuItem ReadMenuItem(const TiXmlElement* element)
{
    _MenuItem item;
    // An element without attributes keeps the default-constructed item.
    if (const TiXmlAttribute* last = element->LastAttribute()) {
        item.id = CommandIdOfMsgId(element->Attribute("MSGID"));
        item.name = XmlText(last->Value());
    }
    return item;
}

}  // namespace

int CommandIdOfMsgId(const char* text)
{
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    // errno is reset because strtod only sets it on failure. For example, "50001.9" gives 50001,
    // "-3" and "1e9" give 0, and "abc" stops at its first character and gives 0.
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole < 0 || whole > 65535)
        return 0;
    return static_cast<int>(whole);
}

XmlReadOutcome ReadPluginList(const QString& path, std::vector<PluginListEntry>* list)
{
    const XmlFile file = ReadXmlFile(path);
    if (file.outcome != XmlReadOutcome::Read)
        return file.outcome;
    // The limit counts entries already in the list, so a list that is not empty gets fewer new
    // ones.
    for (const TiXmlElement* entry = file.Root()->FirstChildElement(); entry && list->size() < kMaxPlugins;
         entry = entry->NextSiblingElement()) {
        const TiXmlElement* first = entry->FirstChildElement();
        const TiXmlElement* second = first ? first->NextSiblingElement() : nullptr;
        // An entry with no child elements still adds a row with an empty library, which loading
        // skips.
        list->push_back({ChildText(first), ChildText(second)});
    }
    return XmlReadOutcome::Read;
}

XmlReadOutcome ReadSystemMenu(const QString& path, std::vector<_MenuItem>* tree)
{
    const XmlFile file = ReadXmlFile(path);
    if (file.outcome != XmlReadOutcome::Read)
        return file.outcome;
    const TiXmlElement* menu = file.Root()->FirstChildElement();
    for (const TiXmlElement* top = menu ? menu->FirstChildElement() : nullptr; top; top = top->NextSiblingElement()) {
        const TiXmlAttribute* first = top->FirstAttribute();
        if (!first)
            continue;
        _MenuItem entry;
        entry.name = XmlText(first->Value());
        if (top->LastAttribute() != first)
            entry.parent = XmlText(top->LastAttribute()->Value());
        for (const TiXmlElement* item = top->FirstChildElement(); item; item = item->NextSiblingElement())
            entry.children.push_back(ReadMenuItem(item));
        const int parent = FindTopMenuIndex(entry.parent, tree);
        if (parent >= 0)
            (*tree)[static_cast<size_t>(parent)].children.push_back(std::move(entry));
        else
            tree->push_back(std::move(entry));
    }
    return XmlReadOutcome::Read;
}

XmlReadOutcome ReadHiddenMenuNames(const QString& path, std::map<std::string, bool>* names)
{
    const XmlFile file = ReadXmlFile(path);
    if (file.outcome != XmlReadOutcome::Read)
        return file.outcome;
    const TiXmlElement* group = file.Root()->FirstChildElement();
    const TiXmlElement* list = group ? group->FirstChildElement() : nullptr;
    for (const TiXmlElement* entry = list ? list->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        const std::string name = XmlText(entry->Attribute("name"));
        if (name.empty())
            break;
        (*names)[name] = true;
    }
    return XmlReadOutcome::Read;
}
