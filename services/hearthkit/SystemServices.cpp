/*
 * Implements the system-services interface as free-standing helpers over platform calls. It covers
 * byte swapping, BCD and hex formatting, conversions between legacy, UTF-8 and UTF-16 text, folder
 * lookup, serial port listing, text splitting, and input checks handed on to PatternChecks.
 * WideToAnsi and Utf8ToWide return calloc'd buffers that the caller releases with FreeBuffer or
 * FreeBuffers. GetLanguageFiles hands out a heap vector that goes back through FreeLanguageFiles.
 */
#include "SystemServices.h"

#include "PatternChecks.h"
#include "platform/folders/Folders.h"
#include "platform/process/ProcessExit.h"
#include "platform/serial/SerialPortList.h"
#include "platform/text/TextConversion.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Device serial numbers are stored with their first four characters reversed when they begin "08".
std::string withSerialNumberOrder(std::string text)
{
    // Only the first four characters are reversed, so "08AB123" becomes "BA80123". Shorter texts,
    // and texts not starting with "08", pass through unchanged.
    if (text.size() >= 4 && text[0] == '0' && text[1] == '8')
        std::reverse(text.begin(), text.begin() + 4);
    return text;
}

}  // namespace

uint8_t* SystemServices::SwapBytes4(uint8_t* fourBytes)
{
    // Reverses the caller's four bytes in place, so {1,2,3,4} becomes {4,3,2,1}, and returns the
    // same pointer.
    std::swap(fourBytes[0], fourBytes[3]);
    std::swap(fourBytes[1], fourBytes[2]);
    return fourBytes;
}

uint8_t* SystemServices::SwapBytes2(uint8_t* twoBytes)
{
    std::swap(twoBytes[0], twoBytes[1]);
    return twoBytes;
}

uint8_t SystemServices::ByteToBcd(uint8_t value)
{
    // The tens go in the high nibble and the units in the low nibble, so 42 gives 0x42.
    return static_cast<uint8_t>((value / 10) * 16 + value % 10);
}

void SystemServices::ByteToHexText(uint8_t value, char* fourByteOutput)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // 0xAF gives "AF " with a terminator, which is why the output needs four bytes.
    fourByteOutput[0] = kDigits[value >> 4];
    fourByteOutput[1] = kDigits[value & 0x0F];
    fourByteOutput[2] = ' ';
    fourByteOutput[3] = '\0';
}

QString SystemServices::AnsiToString(const char* ansiText)
{
    if (!ansiText)
        return {};
    // Every text passing through here gets the serial-number reordering before conversion, not
    // only serial numbers.
    return platform::fromLegacy(withSerialNumberOrder(ansiText));
}

QString SystemServices::GetDataFolder()
{
    const QString documents = platform::documentsFolder();
    if (documents.isEmpty())
        return {};
    // The returned path ends with a slash. It is returned whatever ensureFolder reports for either
    // folder.
    const QString folder = documents + QLatin1String("/Quillon/");
    platform::ensureFolder(folder);
    platform::ensureFolder(folder + QLatin1String("Files/"));
    return folder;
}

QString SystemServices::GetUserDataFolder()
{
    const QString data = platform::applicationDataFolder();
    if (data.isEmpty())
        return {};
    // Unlike GetDataFolder, this path has no trailing slash, so callers append their own
    // separator, as in "/Config".
    const QString folder = data + QLatin1String("/Quillon");
    platform::ensureFolder(folder);
    return folder;
}

int SystemServices::WideToAnsi(const QString& text, char** buffer)
{
    if (!buffer)
        return 0;
    const std::string legacy = platform::toLegacy(text);
    // calloc zero-fills the buffer, so the copied bytes are always followed by a terminator.
    auto* bytes = static_cast<char*>(std::calloc(legacy.size() + 1, 1));
    if (!bytes)
        return 0;
    std::memcpy(bytes, legacy.data(), legacy.size());
    *buffer = bytes;
    // The count includes the terminator, so "abc" returns 4 and empty text returns 1. A return of
    // 0 means a null slot or a failed allocation.
    return static_cast<int>(legacy.size() + 1);
}

int SystemServices::Utf8ToWide(const std::string& utf8, char16_t** buffer)
{
    if (!buffer)
        return 0;
    const std::u16string units = platform::toUtf16(platform::fromUtf8(utf8));
    // Works like WideToAnsi, but in UTF-16 units; the returned count also includes the terminator.
    auto* wide = static_cast<char16_t*>(std::calloc(units.size() + 1, sizeof(char16_t)));
    if (!wide)
        return 0;
    std::copy(units.begin(), units.end(), wide);
    *buffer = wide;
    return static_cast<int>(units.size() + 1);
}

QString SystemServices::GetAppFolder()
{
    return platform::programFolder();
}

void SystemServices::FreeBuffers(void* first, void* second)
{
    // free ignores null, so either argument may be null.
    std::free(first);
    std::free(second);
}

void SystemServices::Utf8ToString(const char* utf8, QString* result)
{
    if (result)
        *result = DecodeUtf8(utf8);
}

void SystemServices::GetLanguageFiles(std::vector<QString>** files)
{
    if (!files)
        return;
    // A vector is handed out even when the folder is missing or unreadable; the caller releases it
    // with FreeLanguageFiles.
    auto* names = new std::vector<QString>;
    const QString folder = GetAppFolder();
    std::error_code error;
    if (!folder.isEmpty()) {
        // The error_code overloads report failure instead of throwing. Iteration stops at the
        // first error and keeps the names read so far, which are file names only, without folders.
        std::filesystem::directory_iterator entry((folder + "/Language").toStdString(), error);
        for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
            names->push_back(QString::fromStdString(entry->path().filename().string()));
    }
    *files = names;
}

void SystemServices::FreeLanguageFiles(std::vector<QString>* files)
{
    delete files;
}

void SystemServices::TerminateSelf()
{
    platform::exitProcessNow(0);
}

void SystemServices::GetComPorts(QStringList* ports)
{
    if (!ports)
        return;
    // The list is cleared first, so it holds only the ports found now.
    ports->clear();
    for (const std::string& port : platform::listSerialPorts())
        ports->append(QString::fromStdString(port));
}

void SystemServices::FreeBuffer(void* buffer)
{
    std::free(buffer);
}

void SystemServices::SplitText(QString text, int width, QStringList* pieces)
{
    if (!pieces)
        return;
    // A width below 1 yields the whole text as one piece.
    if (width < 1) {
        pieces->append(text);
        return;
    }
    // A text of 10 characters at width 4 gives pieces of 4, 4 and 2. An exact multiple, such as 8
    // at width 4, adds an empty last piece, and an empty text gives one empty piece. Pieces are
    // appended to whatever the list already holds.
    const qsizetype count = text.size() / width + 1;
    for (qsizetype k = 0; k < count; ++k)
        pieces->append(text.mid(k * width, width));
}

int SystemServices::IsEmailAddress(const char* text)
{
    return hearthkit::isEmailAddress(text) ? 1 : 0;
}

int SystemServices::IsDigits(const char* text)
{
    return hearthkit::isDigits(text) ? 1 : 0;
}

std::string SystemServices::WideToUtf8(const QString& text)
{
    return platform::toUtf8(text);
}

QString SystemServices::FromUtf8(const char* utf8)
{
    return DecodeUtf8(utf8);
}

QString SystemServices::DecodeUtf8(const char* utf8)
{
    // A null pointer gives an empty string; Utf8ToString and FromUtf8 both go through here.
    return utf8 ? platform::fromUtf8(utf8) : QString();
}

int SystemServices::IsVistaOrLater()
{
    // Always reports 1.
    return 1;
}

int SystemServices::RunElevated(const QString&, const QString&, const QString&, int)
{
    // There is no elevation prompt to start a program through: report the general failure.
    return 0;
}
