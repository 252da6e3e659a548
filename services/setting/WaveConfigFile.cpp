/*
 * Reads and writes the wave configuration XML: a WaveConfig root with a current attribute and one
 * Profile per device class, each holding Channel elements. Reading is capped in size and throws
 * data away rather than guessing. A damaged profile is dropped, a class seen twice loses both
 * copies, and any XML error empties the whole result. Writing formats the full contents and goes
 * through QSaveFile, so a failed write leaves the earlier file in place.
 */
#include "WaveConfigFile.h"

#include "OperateXML.h"
#include "platform/folders/Folders.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace setting {
namespace {

// Files larger than 64 KiB are rejected as a whole.
constexpr qint64 kLargestWaveFile = 64 * 1024;

std::optional<int> NumberAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name)
{
    if (!attributes.hasAttribute(name))
        return std::nullopt;
    bool ok = false;
    const int value = attributes.value(name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> FlagAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name)
{
    // Only exactly "1" or "0" count, so "true" or a missing attribute gives nullopt.
    const auto text = attributes.value(name);
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<WaveChannel> ReadChannel(QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // The attributes are copied before skipping to the element's end, so nested content is ignored
    // and the reader stays in step.
    reader.skipCurrentElement();
    const auto id = NumberAttribute(attributes, QLatin1StringView("id"));
    const auto order = NumberAttribute(attributes, QLatin1StringView("order"));
    const auto enabled = FlagAttribute(attributes, QLatin1StringView("enabled"));
    const auto visible = FlagAttribute(attributes, QLatin1StringView("visible"));
    // The order must lie between 1 and kWaveChannelCount, and the name must be present even if
    // empty. The id is checked against position by ReadProfile.
    if (!id || !order || *order < 1 || *order > kWaveChannelCount || !enabled || !visible
        || !attributes.hasAttribute(QLatin1StringView("name")))
        return std::nullopt;
    return WaveChannel{attributes.value(QLatin1StringView("name")).toString(), *id, *enabled, *visible, *order};
}

// The profile's channels, or nullopt when the profile is not usable as a whole.
std::optional<WaveConfig> ReadProfile(QXmlStreamReader& reader, int deviceClass)
{
    std::vector<WaveChannel> channels;
    bool damaged = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Channel")) {
            reader.skipCurrentElement();
            continue;
        }
        const auto channel = ReadChannel(reader);
        // Ids must run 0, 1, 2 and so on in document order, so a channel with id 5 in third place
        // damages the profile. An unreadable channel damages it too, but reading goes on to the
        // end of the profile.
        if (!channel || channel->id != static_cast<int>(channels.size()))
            damaged = true;
        if (channel)
            channels.push_back(*channel);
    }
    // Exactly kWaveChannelCount channels are required, so a profile with one too few or one too
    // many gives nullopt.
    if (damaged || channels.size() != kWaveChannelCount)
        return std::nullopt;
    WaveConfig config;
    config.deviceClass = deviceClass;
    for (int i = 0; i < kWaveChannelCount; ++i)
        config.channels[i] = channels[i];
    return config;
}

WaveConfigFileContents ParseWaveConfig(const QByteArray& bytes)
{
    WaveConfigFileContents contents;
    QXmlStreamReader reader(bytes);
    // A wrong root element gives empty contents, the same as a missing file.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("WaveConfig"))
        return {};
    const auto current = NumberAttribute(reader.attributes(), QLatin1StringView("current"));
    // An out-of-range current value keeps the contents' default class.
    if (current && *current >= 0 && *current < kWaveDeviceClassCount)
        contents.currentClass = *current;

    // Counts the profiles of each class so duplicates can be cleared after the loop.
    std::array<int, kWaveDeviceClassCount> timesSeen{};
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Profile")) {
            reader.skipCurrentElement();
            continue;
        }
        const auto deviceClass = NumberAttribute(reader.attributes(), QLatin1StringView("class"));
        if (!deviceClass || *deviceClass < 0 || *deviceClass >= kWaveDeviceClassCount) {
            // A profile with a missing or out-of-range class is skipped with all its channels.
            reader.skipCurrentElement();
            continue;
        }
        ++timesSeen[*deviceClass];
        // A later profile of the same class overwrites an earlier one, until the duplicate check
        // below clears both.
        contents.profiles[*deviceClass] = ReadProfile(reader, *deviceClass);
    }
    // Any XML error discards everything read so far, including valid profiles.
    if (reader.hasError())
        return {};
    // When class 1 appears twice, neither copy is kept, so that class falls back to its defaults.
    for (int deviceClass = 0; deviceClass < kWaveDeviceClassCount; ++deviceClass)
        if (timesSeen[deviceClass] > 1)
            contents.profiles[deviceClass].reset();
    return contents;
}

QByteArray FormatWaveConfig(const WaveConfigFileContents& contents)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String("WaveConfig"));
    writer.writeAttribute(QLatin1String("current"), QString::number(contents.currentClass));
    for (const auto& profile : contents.profiles) {
        if (!profile)
            continue;
        writer.writeStartElement(QLatin1String("Profile"));
        // The class attribute comes from the profile's own deviceClass, not its array slot. The
        // label is only written, never read back.
        writer.writeAttribute(QLatin1String("class"), QString::number(profile->deviceClass));
        writer.writeAttribute(QLatin1String("label"), WaveDeviceLabel(profile->deviceClass));
        for (const WaveChannel& channel : profile->channels) {
            // Attributes written after writeEmptyElement belong to that empty Channel element.
            writer.writeEmptyElement(QLatin1String("Channel"));
            writer.writeAttribute(QLatin1String("name"), channel.name);
            writer.writeAttribute(QLatin1String("id"), QString::number(channel.id));
            writer.writeAttribute(QLatin1String("enabled"), channel.enabled ? QLatin1String("1") : QLatin1String("0"));
            writer.writeAttribute(QLatin1String("visible"), channel.visible ? QLatin1String("1") : QLatin1String("0"));
            writer.writeAttribute(QLatin1String("order"), QString::number(channel.order));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

}  // namespace

WaveConfigFileContents ReadWaveConfigFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reading one byte past the cap shows the file is too large without reading all of it.
    const QByteArray bytes = file.read(kLargestWaveFile + 1);
    if (bytes.size() > kLargestWaveFile)
        return {};
    return ParseWaveConfig(bytes);
}

bool WriteWaveConfigFile(const QString& path, const WaveConfigFileContents& contents)
{
    // The parent folder is created first; if that fails, the write fails.
    if (path.isEmpty() || !platform::ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray bytes = FormatWaveConfig(contents);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, so the existing file is left untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // commit replaces the target only now, and returns false if that replacement fails.
    return file.commit();
}

}  // namespace setting
