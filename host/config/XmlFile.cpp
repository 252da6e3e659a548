#include "host/config/XmlFile.h"

#include <QFile>

#include <tinyxml.h>

namespace {

constexpr int kUtf8LongestSequence = 4;

}  // namespace

const TiXmlElement* XmlFile::Root() const
{
    return document ? document->RootElement() : nullptr;
}

void KeepXmlWhiteSpace()
{
    TiXmlBase::SetCondenseWhiteSpace(false);
}

XmlFile ReadXmlFile(const QString& path)
{
    XmlFile file;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return file;
    QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return file;
    // The reader steps over a whole UTF-8 sequence at once, past the terminating zero when the file ends in a
    // lead byte: zeros as long as the longest sequence keep every such step inside the buffer.
    bytes.append(kUtf8LongestSequence, '\0');
    auto document = std::make_shared<TiXmlDocument>();
    document->Parse(bytes.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document->Error() || !document->RootElement()) {
        file.outcome = XmlReadOutcome::Malformed;
        return file;
    }
    file.outcome = XmlReadOutcome::Read;
    file.document = std::move(document);
    return file;
}

std::string XmlText(const char* text)
{
    return text ? std::string(text) : std::string();
}
