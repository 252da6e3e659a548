/*
 * Builds the names a download gives user files from device data. DeviceSerial pulls the serial
 * text out of a device record, and FormatSerialText turns it into display form. That display form,
 * with the patient's name for an archive, goes through SafeFileComponent to become a single file
 * name component. UserFilePath then adds ".USR" and joins the result onto the folder.
 */
#include "download/DownloadNames.h"

#include <QDir>

#include <algorithm>

namespace tidewire {

namespace {

const QString kUserFileSuffix = QStringLiteral(".USR");

bool IsUnsafeInName(QChar c)
{
    // Code points below 0x20 (NUL and the control characters) and DEL are rejected along with the
    // nine listed punctuation characters.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\<>:\"|?*").contains(c);
}

// Cuts the text so that its UTF-8 form has at most maxBytes, never inside a character.
QString CutToUtf8Bytes(const QString& text, std::size_t maxBytes)
{
    QString cut;
    std::size_t bytes = 0;
    // Walks whole code points, so a surrogate pair counts as one character. For example, "aé" with
    // maxBytes 2 keeps "a": 'a' is 1 byte, and 'é' is 2 more, making 3, which is over the limit.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        const std::size_t size = static_cast<std::size_t>(character.toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        cut += character;
        bytes += size;
    }
    return cut;
}

std::optional<QString> UserFilePath(const QString& folder, const QString& stem)
{
    if (folder.isEmpty())
        return std::nullopt;
    // The stem gets 255 - 4 = 251 bytes, so the name with ".USR" stays within 255 UTF-8 bytes.
    const QString name = SafeFileComponent(stem, 255 - static_cast<std::size_t>(kUserFileSuffix.size())) +
                         kUserFileSuffix;
    return QDir(folder).filePath(name);
}

}  // namespace

std::string DeviceSerial(std::span<const uint8_t> deviceRecord)
{
    // The record must reach byte 32 (offset 8 + 24). A first byte of 0xFF means the field is
    // erased.
    if (deviceRecord.size() < kSerialOffset + kSerialBytes || deviceRecord[kSerialOffset] == 0xFF)
        return {};
    const auto field = deviceRecord.subspan(kSerialOffset, kSerialBytes);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

QString FormatSerialText(std::string_view serial)
{
    std::string shown(serial);
    // For example, "08AB123" becomes "BA80123". A text of four characters or fewer is shown as it
    // is.
    if (shown.size() > 3 && shown.starts_with("08"))
        std::reverse(shown.begin(), shown.begin() + 4);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString SafeFileComponent(const QString& text, std::size_t maxBytes)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text)
        safe += IsUnsafeInName(c) ? QChar(u'_') : c;
    // Leading dots and blanks are dropped only after the replacement, so ". .x" becomes "x". A
    // text made only of dots and blanks ends up empty and becomes "_".
    const auto first = std::find_if(safe.begin(), safe.end(), [](QChar c) { return c != u'.' && !c.isSpace(); });
    safe = CutToUtf8Bytes(safe.mid(first - safe.begin()), maxBytes);
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

std::optional<QString> ArchiveFilePath(const QString& folder, std::string_view serial, const QString& patientName)
{
    return UserFilePath(folder, FormatSerialText(serial) + patientName);
}

std::optional<QString> CardFilePath(const QString& folder, std::string_view serial)
{
    return UserFilePath(folder, FormatSerialText(serial));
}

}  // namespace tidewire
