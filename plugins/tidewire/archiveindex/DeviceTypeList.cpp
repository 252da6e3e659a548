#include "plugins/tidewire/archiveindex/DeviceTypeList.h"

#include "platform/text/TextConversion.h"

#include <QFile>

#include <tinyxml.h>

namespace {

// A list file is a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestDeviceTypeFile = 1024 * 1024;

std::optional<QString> ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    if (!text || !*text)
        return std::nullopt;
    return platform::fromLegacy(text);
}

}  // namespace

bool CDeviceTypeList::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(kLargestDeviceTypeFile + 1);
    if (bytes.size() > kLargestDeviceTypeFile)
        return false;
    return LoadText(bytes.toStdString());
}

bool CDeviceTypeList::LoadText(const std::string& xmlText)
{
    // Zeros behind the text, as long as the longest UTF-8 sequence, so that no step of the reader over a
    // sequence at the end goes past the buffer.
    const std::string padded = xmlText + std::string(4, '\0');
    TiXmlDocument document;
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return false;

    std::vector<DeviceType> types;
    std::map<QString, QString> labels;
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* entry = root ? root->FirstChildElement("DeviceType") : nullptr;
    for (; entry; entry = entry->NextSiblingElement()) {
        const auto idCode = ChildText(*entry, "IDCode");
        const auto label = ChildText(*entry, "Label");
        if (!idCode || !label)
            continue;
        types.push_back(DeviceType{*idCode, *label});
        labels[*idCode] = *label;
    }
    m_types = std::move(types);
    m_labels = std::move(labels);
    return true;
}

std::optional<QString> CDeviceTypeList::FindLabel(std::string_view idCode) const
{
    const auto found = m_labels.find(platform::fromUtf8(idCode));
    if (found == m_labels.end())
        return std::nullopt;
    return found->second;
}

QString DeviceTypeListPath(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Config/DeviceType.xml");
}
