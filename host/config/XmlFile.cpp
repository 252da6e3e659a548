#include "host/config/XmlFile.h"

#include <QFile>

#include <tinyxml.h>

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
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return file;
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
