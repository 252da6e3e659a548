#pragma once
// The names a download gives its user files: the device's serial number as the program shows it, and file
// names built from the serial number and the patient's name, which come from the device and are made safe
// before they become part of a path.
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tidewire {

inline constexpr std::size_t kSerialOffset = 8;
inline constexpr std::size_t kSerialBytes = 24;

// The serial number text of a device record (8-bit text at byte 8, at most 24 bytes); empty when the
// record is too short or the text starts erased (0xFF).
std::string DeviceSerial(std::span<const uint8_t> deviceRecord);
// The serial number for display: a text longer than three characters that starts with "08" shows its first
// four characters in reverse order.
QString FormatSerialText(std::string_view serial);
// A text made fit to be one file name component: path separators, NUL, control characters and the
// characters <>:"|?* become '_', leading dots and blanks go, and the UTF-8 form is cut on a character
// boundary to at most maxBytes. Never empty ("_" instead).
QString SafeFileComponent(const QString& text, std::size_t maxBytes = 255);

// `folder`/<serial><patient name>.USR for an archive, `folder`/<serial>.USR for a card file; none when the
// folder is not set.
std::optional<QString> ArchiveFilePath(const QString& folder, std::string_view serial, const QString& patientName);
std::optional<QString> CardFilePath(const QString& folder, std::string_view serial);

}  // namespace tidewire
