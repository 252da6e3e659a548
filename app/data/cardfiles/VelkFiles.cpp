#include "app/data/cardfiles/VelkFiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QFileInfo>

#include "NotSupported.h"
#include "app/data/cardfiles/CardFileNames.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/bytes/ByteFields.h"
#include "platform/text/TextConversion.h"

namespace VelkFile {

using namespace VelkData;

namespace {

// Fields of the patient record.
constexpr size_t kNameAt = 0, kNameSize = 32;
constexpr size_t kSexAt = 32;
constexpr size_t kBirthYearAt = 33, kBirthMonthAt = 34, kBirthDayAt = 35;
constexpr size_t kHeightAt = 36, kWeightAt = 52, kMeasureSize = 16;
constexpr size_t kPhoneAt = 68, kPhoneSize = 24;
constexpr size_t kAddressAt = 92, kAddressSize = 256;
constexpr size_t kNoteAt = 348, kNoteSize = 128;

constexpr uint8_t kAbsentByte = 255;
constexpr int kSplitDetailFlag = 2;
// The running-day block's date, counted from the byte after its tag: 0xD1, day header byte 0, then the date.
constexpr size_t kRunningDayDateAfterTag = kRunningDayDateAt - 1;
constexpr size_t kRunningDayDateEnd = kRunningDayDateAfterTag + 2;

// An 8-bit text field read up to its first zero byte or its full width.
std::string_view Field(const uint8_t* record, size_t offset, size_t width)
{
    if (!record)
        return {};
    const auto* text = reinterpret_cast<const char*>(record + offset);
    return std::string_view(text, std::find(text, text + width, '\0') - text);
}

// The number at the start of the text as "%d" reads it: blanks, an optional sign and digits; -1 without one.
int LeadingNumber(std::string_view field)
{
    const std::string text(field);
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start)
        return -1;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CVelkFiles::CVelkFiles() = default;

CVelkFiles::~CVelkFiles()
{
    Close();
}

void CVelkFiles::SetContext(UsrFileContext context)
{
    m_usr.SetContext(std::move(context));
}

int CVelkFiles::Open(const QString& userFilePath)
{
    if (!QFileInfo::exists(userFilePath))
        throw quillon::FileNotFound(userFilePath.toStdString());
    Close();
    if (!m_usr.Open(userFilePath, 0))
        return 0;
    OpenSessionFiles(userFilePath);
    return 1;
}

void CVelkFiles::OpenSessionFiles(const QString& userFilePath)
{
    // The other files share the user file's name with their own extension; a user file without the usr
    // extension has no names to derive them from.
    if (!userFilePath.endsWith(QStringLiteral(".usr"), Qt::CaseInsensitive))
        return;
    const QString base = userFilePath.chopped(4);
    const QString indexPath = FindCardFile(base + QStringLiteral(".idx"));
    if (indexPath.isEmpty() || !m_idx.Open(indexPath, 0))
        return;
    if (m_usr.GetFormatFlags() & kSplitDetailFlag)
        m_bpd.Open(base, CVelkBpdFile::kSplitParts);
    else if (CardFileExists(base + QStringLiteral(".BPD")))  // the usual spelling is found without a folder listing
        m_bpd.Open(base, CVelkBpdFile::kSingleFile);
}

void CVelkFiles::Close()
{
    m_usr.Close();
    m_idx.Close();
    m_bpd.Close();
    m_evt.Close();
    m_log.Close();
    m_opr.Close();
}

int CVelkFiles::Reserved(uint32_t, uint32_t)
{
    return 1;
}

bool CVelkFiles::SessionsOfDays(std::vector<VelkData::_IndexItem>& result, const quillon::DateTime& from,
                                const quillon::DateTime& to)
{
    return m_idx.SessionsOfDays(result, from, to);
}

int CVelkFiles::CountSessionsOfDays(const quillon::DateTime& from, const quillon::DateTime& to)
{
    return m_idx.CountSessionsOfDays(from, to);
}

uint8_t* CVelkFiles::HeaderRecord(size_t headerOffset, uint8_t tag, uint64_t length)
{
    const uint8_t* header = m_usr.PointerAt(0, kUsrHeaderSize);
    if (!header)
        return nullptr;
    const uint32_t offset = *platform::ByteReader(header, kUsrHeaderSize).le32(headerOffset);
    if (offset == 0)
        return nullptr;
    uint8_t* record = m_usr.PointerAt(offset, 1 + length);
    return record && record[0] == tag ? record + 1 : nullptr;
}

// The records as the user file read them on opening: a block of the download's layout whose tag is one bit off is
// the file's own damaged block, told as such, and its fields are shown.
uint8_t* CVelkFiles::Patient()
{
    return m_usr.GetUserInfo();
}

uint8_t* CVelkFiles::Device()
{
    return m_usr.GetDeviceRecord();
}

QString CVelkFiles::GetPatientName()
{
    return platform::fromUtf8(Field(Patient(), kNameAt, kNameSize));
}

uint8_t CVelkFiles::GetPatientSex()
{
    const uint8_t* patient = Patient();
    return patient ? patient[kSexAt] : 0;
}

quillon::DateTime CVelkFiles::GetPatientBirthday()
{
    const uint8_t* patient = Patient();
    if (!patient)
        return quillon::DateTime::invalid();
    return quillon::DateTime(patient[kBirthYearAt] + 1900, patient[kBirthMonthAt], patient[kBirthDayAt]);
}

int CVelkFiles::GetPatientHeight()
{
    const uint8_t* patient = Patient();
    return patient ? LeadingNumber(Field(patient, kHeightAt, kMeasureSize)) : -1;
}

int CVelkFiles::GetPatientWeight()
{
    const uint8_t* patient = Patient();
    return patient ? LeadingNumber(Field(patient, kWeightAt, kMeasureSize)) : -1;
}

QString CVelkFiles::GetPatientPhone()
{
    return platform::fromLegacy(Field(Patient(), kPhoneAt, kPhoneSize));
}

QString CVelkFiles::GetPatientNote()
{
    return platform::fromUtf8(Field(Patient(), kNoteAt, kNoteSize));
}

QString CVelkFiles::GetPatientAddress()
{
    return platform::fromUtf8(Field(Patient(), kAddressAt, kAddressSize));
}

QString CVelkFiles::GetSerialNo()
{
    return m_usr.GetSerialNo();
}

QString CVelkFiles::GetDeviceText0()
{
    return m_usr.GetDeviceText0();
}

QString CVelkFiles::GetDeviceText32()
{
    throw quillon::NotSupported();
}

uint8_t CVelkFiles::GetDeviceTypeByte()
{
    const uint8_t* device = Device();
    return device ? device[kDeviceTypeOffset] : kAbsentByte;
}

uint16_t CVelkFiles::GetModelWord()
{
    const uint8_t* device = Device();
    return device ? *platform::ByteReader(device, kDeviceRecordSize).be16(kModelWordOffset) : kAbsentByte;
}

uint8_t* CVelkFiles::GetUserInfo()
{
    return Patient();
}

int CVelkFiles::SaveUserInfo()
{
    return m_usr.SaveUserInfo();
}

PackedDate CVelkFiles::GetRunningDayDate()
{
    const uint8_t* block = HeaderRecord(kUsrRunningDayOffset, kTagRunningDay, kRunningDayDateEnd);
    return block ? *platform::ByteReader(block, kRunningDayDateEnd).le16(kRunningDayDateAfterTag) : 0;
}

}  // namespace VelkFile
