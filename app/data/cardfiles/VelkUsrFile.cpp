#include "app/data/cardfiles/VelkUsrFile.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "app/data/model/TherapyDays.h"
#include "app/data/cardfiles/DayEntrySearch.h"
#include "app/data/cardfiles/DownloadCardLayout.h"
#include "app/data/cardfiles/UsrBackupCopy.h"
#include "app/data/cardfiles/UsrFileFormat.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/text/TextConversion.h"

namespace VelkFile {

using namespace VelkData;

namespace {

// The blocks the download's layout keeps at fixed places, each with its tag.
bool IsFixedBlockPlace(uint32_t offset, uint8_t tag)
{
    return (offset == kCardPatientAt && tag == kTagPatient) || (offset == kCardDeviceAt && tag == kTagDevice) ||
           (offset == kCardDirectoryAt && tag == kTagDirectory) || (offset == kCardSettingsAt && tag == kTagSettings);
}

// Words at a place already checked to lie inside the file (read for every entry of the day chain and lists).
uint16_t Le16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t Le32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

PackedDate DateOf(std::span<const uint8_t> day)
{
    return day.size() >= 4 ? Le16(day.data() + 2) : 0;
}

// An 8-bit text field read up to its first zero byte or its full width.
std::string_view FieldText(const uint8_t* field, size_t width)
{
    const auto* text = reinterpret_cast<const char*>(field);
    return std::string_view(text, std::find(text, text + width, '\0') - text);
}

}  // namespace

CVelkUsrFile::CVelkUsrFile() : CMemFileMapping(kRecordUnit) {}

CVelkUsrFile::~CVelkUsrFile()
{
    Close();
}

void CVelkUsrFile::SetContext(UsrFileContext context)
{
    m_context = std::move(context);
}

bool CVelkUsrFile::Open(const QString& path, int mode)
{
    CMemFileMapping::Open(path, mode);
    if (!IsOpen() || !MapRange(0, static_cast<int64_t>(GetSize())))
        return false;
    // A file of the download's layout whose header is damaged is read as the layout keeps it, the damage told.
    const platform::ByteReader bytes(FileBytes(0, GetSize()), GetSize());
    m_downloadLayout = IsDownloadCardLayout(bytes);
    m_missing.other = m_downloadLayout && !HasDownloadCardHeader(bytes);
    if (GetSize() < kUsrHeaderSize || !ReadRecords() || !ReadSettings()) {
        Fail();
        return false;
    }
    // Asked once: every day-block lookup needs the format flags.
    m_format = AskFormat();
    // The nights first: a file of the download's layout checks its last day against them.
    ReadDayList();
    ReadRunningDay();
    if (m_runningDayDate != 0)
        m_days.emplace_back(m_runningDay.record.data(), kRunningDayRecordSize);
    SettleDayList();
    m_dayBlocks.Reserve(m_days.size());
    if (DayBlocksPastEnd())
        m_missing.days = true;
    return true;
}

void CVelkUsrFile::Close()
{
    m_patient = nullptr;
    m_device = nullptr;
    m_settings = nullptr;
    m_settingsOffset = -1;
    m_bilevel.reset();
    m_days.clear();
    m_firstDay = quillon::DateTime();
    m_lastDay = quillon::DateTime();
    m_runningDayDate = 0;
    m_missing = {};
    m_lastNight = 0;
    m_downloadLayout = false;
    m_format.reset();
    m_dayBlocks.Clear();
    CMemFileMapping::Close();
}

void CVelkUsrFile::Fail()
{
    m_patient = nullptr;
    m_device = nullptr;
    m_settings = nullptr;
    m_settingsOffset = -1;
    if (m_context.notifier)
        m_context.notifier->Notify("FileError");
}

uint8_t* CVelkUsrFile::FileBytes(uint64_t offset, uint64_t length)
{
    return ViewBytes(static_cast<int64_t>(offset), length);
}

uint8_t* CVelkUsrFile::WatchedRecord(uint32_t offset, uint8_t tag, uint64_t length)
{
    uint8_t* record = TaggedRecord(offset, tag, length);
    if (record)
        Watch(offset, 1 + length);
    return record;
}

uint32_t CVelkUsrFile::HeaderWord(size_t offset)
{
    const uint8_t* word = FileBytes(offset, 4);
    return word ? Le32(word) : 0;
}

uint8_t* CVelkUsrFile::TaggedRecord(uint32_t offset, uint8_t tag, uint64_t length)
{
    uint8_t* block = FileBytes(offset, 1 + length);
    if (!block)
        return nullptr;
    if (block[0] == tag)
        return block + 1;
    // A block of the download's layout at its fixed place whose tag is one bit off is this file's damaged block.
    if (m_downloadLayout && IsFixedBlockPlace(offset, tag) && std::popcount(static_cast<uint8_t>(block[0] ^ tag)) == 1) {
        m_missing.other = true;
        return block + 1;
    }
    return nullptr;
}

uint32_t CVelkUsrFile::BlockPlace(size_t field)
{
    if (!m_downloadLayout)
        return HeaderWord(field);
    switch (field) {
    case kUsrPatientBlockOffset: return kCardPatientAt;
    case kUsrDeviceBlockOffset: return kCardDeviceAt;
    case kUsrDirectoryOffset: return kCardDirectoryAt;
    default: return HeaderWord(field);
    }
}

bool CVelkUsrFile::ReadRecords()
{
    if (const uint32_t offset = BlockPlace(kUsrPatientBlockOffset)) {
        m_patient = WatchedRecord(offset, kTagPatient, kPatientRecordSize);
        if (!m_patient)
            return false;
    }
    if (const uint32_t offset = BlockPlace(kUsrDeviceBlockOffset)) {
        m_device = WatchedRecord(offset, kTagDevice, kDeviceRecordSize);
        if (!m_device)
            return false;
        if (m_device[kDeviceTypeOffset] == kDeviceTypeModelDecides)
            m_bilevel = (Le16(m_device + kModelWordOffset) & 0x4000) != 0;
    }
    // Versions above this one (read signed, as the model family rule reads it) keep the device's therapy
    // capabilities in the extended device record.
    if (static_cast<int32_t>(GetFormatVersion()) > 0x20000000) {
        const uint8_t* extended = FindDeviceRecordEx();
        if (!extended)
            return false;
        m_bilevel = (Le16(extended + kDeviceExTherapyWordOffset) & 0x0001) != 0;
    }
    return true;
}

bool CVelkUsrFile::ReadSettings()
{
    if (const uint32_t directory = BlockPlace(kUsrDirectoryOffset)) {
        if (!TaggedRecord(directory, kTagDirectory, 0))
            return false;
        const std::optional<uint32_t> entry = DirectoryEntry(kTagSettings);
        if (entry && static_cast<int32_t>(*entry) > 0) {
            // A directory that names a record which is not there leaves the settings not found.
            if (uint8_t* record = WatchedRecord(*entry, kTagSettings, kSettingsRecordSize - 1)) {
                m_settings = record + 1;
                m_settingsOffset = *entry;
            }
            return true;
        }
    }
    uint8_t* record = WatchedRecord(kFixedSettingsOffset, kTagSettings, kSettingsRecordSize - 1);
    if (!record)
        return false;
    m_settings = record + 1;
    m_settingsOffset = kFixedSettingsOffset;
    return true;
}

std::optional<uint32_t> CVelkUsrFile::DirectoryEntry(uint8_t tag)
{
    const uint32_t directory = BlockPlace(kUsrDirectoryOffset);
    if (directory == 0 || !TaggedRecord(directory, kTagDirectory, 0))
        return std::nullopt;
    // The walk ends at the end tag or at the end of the file, whichever comes first.
    for (uint64_t at = uint64_t{directory} + 1;; at += kEntrySize) {
        const uint8_t* entry = FileBytes(at, 1);
        if (!entry || entry[0] == kTagEnd)
            return std::nullopt;
        entry = FileBytes(at, kEntrySize);
        if (!entry)
            return std::nullopt;
        if (entry[0] == tag)
            return Le32(entry + 1);
    }
}

uint8_t* CVelkUsrFile::FindDeviceRecordEx()
{
    const std::optional<uint32_t> offset = DirectoryEntry(kTagDeviceEx);
    if (!offset || static_cast<int32_t>(*offset) <= 0)
        return nullptr;
    return WatchedRecord(*offset, kTagDeviceEx, kDeviceRecordExSize);
}

uint8_t* CVelkUsrFile::GetDeviceUsage()
{
    // Only a record whose 16 bytes are all in the file.
    return IsOpen() ? CMemFileMapping::PointerAt(kDeviceUsageOffset, kDeviceUsageSize) : nullptr;
}

uint32_t CVelkUsrFile::GetFormatVersion() const
{
    const uint32_t version = const_cast<CVelkUsrFile*>(this)->HeaderWord(kUsrVersionOffset);
    const bool layoutVersion = version >= kCardLowestVersion && version < kCardVersionsAbove;
    return m_downloadLayout && !layoutVersion ? kCardVersion : version;
}

CVelkUsrFile::Format CVelkUsrFile::AskFormat()
{
    Format format;
    if (m_context.currentModelFamily)
        format.modelFamily = m_context.currentModelFamily();
    if (format.modelFamily.isEmpty())
        format.modelFamily = OwnModelFamilyText();
    format.flags = FormatFlags(GetFormatVersion(), format.modelFamily);
    return format;
}

QString CVelkUsrFile::ModelFamilyText()
{
    return m_format ? m_format->modelFamily : AskFormat().modelFamily;
}

QString CVelkUsrFile::OwnModelFamilyText()
{
    const std::optional<uint16_t> modelWord =
        m_device ? std::optional<uint16_t>(Le16(m_device + kModelWordOffset)) : std::nullopt;
    return VelkData::ModelFamilyText(GetFormatVersion(), FindDeviceRecordEx() != nullptr, modelWord);
}

uint32_t CVelkUsrFile::GetFormatFlags()
{
    return m_format ? m_format->flags : AskFormat().flags;
}

QString CVelkUsrFile::GetDeviceText0() const
{
    return m_device ? platform::fromLegacy(FieldText(m_device + kDeviceTextOffset, kDeviceTextSize)) : QString();
}

QString CVelkUsrFile::GetSerialNo() const
{
    return m_device ? platform::fromLegacy(FieldText(m_device + kSerialNoOffset, kSerialNoSize)) : QString();
}

CVelkUsrFile::RunningDayPlaces CVelkUsrFile::FindRunningDayPlaces()
{
    RunningDayPlaces places{HeaderWord(kUsrRunningDayOffset), HeaderWord(kUsrLastDayOffset),
                            DirectoryEntry(kTagDayExtra)};
    if (!m_downloadLayout)
        return places;
    // The layout keeps each at its place: a pointer that names another, a running day that is not whole where
    // the file holds its place, or a last day that does not fit the nights is damage, and the layout's is read.
    if (places.block != 0 && places.block != kCardRunningDayAt) {
        m_missing.other = true;
        places.block = kCardRunningDayAt;
    }
    if (places.block != 0 && FileBytes(places.block, kRunningDayBlockSize) && !RunningDayBlockAt(places.block))
        m_missing.other = true;
    if (!FittingLastDay(places.lastDay, m_lastNight)) {
        m_missing.other = true;
        places.lastDay = LastDayInPlaceOf(m_lastNight);
    }
    if (places.detail != kCardDetailAt) {
        m_missing.other = true;
        places.detail = kCardDetailAt;
    }
    return places;
}

const uint8_t* CVelkUsrFile::RunningDayBlockAt(uint32_t offset)
{
    const uint8_t* block = FileBytes(offset, kRunningDayBlockSize);
    if (!block || block[0] != kTagRunningDay || block[1] != kTagDayHeader || block[kRunningDayStreamTagAt] != kTagEventStream)
        return nullptr;
    return block;
}

void CVelkUsrFile::ReadRunningDay()
{
    const RunningDayPlaces places = FindRunningDayPlaces();
    const uint32_t offset = places.block;
    // A block that begins inside the file and reaches past its end was cut short; an offset past the end is
    // only not usable.
    if (offset >= kUsrHeaderSize && offset < GetSize() && uint64_t{offset} + kRunningDayBlockSize > GetSize())
        m_missing.days = true;
    if (offset < kUsrHeaderSize || offset >= GetSize())
        return;
    const uint8_t* block = RunningDayBlockAt(offset);
    if (!block)
        return;
    const uint32_t lastDay = places.lastDay;
    if (lastDay == 0)
        return;
    // In a file of the download's layout the running day is always after the last day the header keeps: a whole
    // running-day block that cannot be taken is damaged.
    const auto damaged = [this] { m_missing.other = m_missing.other || m_downloadLayout; };
    const quillon::DateTime lastSummarised(static_cast<int>(lastDay >> 16), (lastDay >> 8) & 0xFF, lastDay & 0xFF);
    if (!(PackedDateToDate(Le16(block + kRunningDayDateAt)) > lastSummarised)) {
        damaged();
        return;
    }

    RunningDaySource source;
    source.header = std::span<const uint8_t>(block + kRunningDayHeaderAt, kRunningDayHeaderSize);
    source.tagAfterHeader = block[kRunningDayStreamTagAt];
    source.eventStream = std::span<const uint8_t>(block + kRunningDayStreamAt, kRunningDayStreamSize);
    source.formatVersion = GetFormatVersion();
    source.formatFlags = GetFormatFlags();
    const std::optional<uint32_t> extra = places.detail;
    if (extra && *extra < GetSize())
        source.dayExtra = std::span<const uint8_t>(FileBytes(*extra, GetSize() - *extra), GetSize() - *extra);
    if (!SummariseRunningDay(source, m_runningDay)) {
        damaged();
        return;
    }
    m_runningDayDate = DateOf(m_runningDay.record);
    // The download writes the running day's detail records under its date, or an empty detail block.
    const platform::ByteReader detail(source.dayExtra);
    if (detail.u8(0) != kTagDayExtra || (detail.le32(kDayExtraCountAt).value_or(0) != 0 &&
                                         detail.le16(kDayExtraDateAt) != m_runningDayDate))
        damaged();
    if (m_runningDay.extraCutShort)
        m_missing.detail = true;  // the running day's detail records reach past the end of the file
}

void CVelkUsrFile::ReadDayList()
{
    const std::span<const uint8_t> file(FileBytes(0, GetSize()), GetSize());
    const DayEntrySearch found = FindDayEntries(file);
    // A card file written by a download keeps its day list after the detail reservation, so a cut anywhere
    // before it takes every stored day.
    m_missing.days = m_missing.days || found.pastEnd;
    m_missing.other = m_missing.other || found.damaged;
    m_lastNight = found.lastNight;
    uint8_t* view = FileBytes(0, GetSize());
    for (const uint32_t entry : found.entries)
        m_days.emplace_back(view + entry + kDayEntryHeadSize, DayRecordSize(file, entry, m_downloadLayout));
}

void CVelkUsrFile::SettleDayList()
{
    // Each date is read once; a day list in date order, as the card writes it, needs no sorting.
    std::vector<std::pair<PackedDate, DayRecord>> dated;
    dated.reserve(m_days.size());
    for (const DayRecord day : m_days)
        dated.emplace_back(DateOf(day), day);
    const auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(dated.begin(), dated.end(), earlier)) {
        std::stable_sort(dated.begin(), dated.end(), earlier);
        for (size_t i = 0; i < dated.size(); ++i)
            m_days[i] = dated[i].second;
    }
    // The download writes one night of a date, and its running day after them: two records of one date in such
    // a file are damage, one of them hidden by the list below.
    const auto sameDate = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (m_downloadLayout && std::adjacent_find(dated.begin(), dated.end(), sameDate) != dated.end())
        m_missing.other = true;
    const quillon::DateTime noData(2000, 1, 1);
    m_firstDay = m_days.empty() ? noData : PackedDateToDate(DateOf(m_days.front()));
    m_lastDay = m_days.empty() ? noData : PackedDateToDate(DateOf(m_days.back()));

    // Of the records of one date the last one stays: the later chain entry, or the running day.
    const bool dropDeleted = m_context.dropDeletedDays && m_context.dropDeletedDays();
    std::vector<DayRecord> kept;
    kept.reserve(m_days.size());
    for (size_t i = 0; i < m_days.size(); ++i) {
        if (i + 1 < m_days.size() && DateOf(m_days[i + 1]) == DateOf(m_days[i]))
            continue;
        if (dropDeleted && (m_days[i][kDayRecordFlagsOffset] & kDayInUse) == 0)
            continue;
        kept.push_back(m_days[i]);
    }
    m_days = std::move(kept);
}

bool CVelkUsrFile::DaysOfRange(std::vector<DayRecord>& result, const quillon::DateTime& from,
                               const quillon::DateTime& to) const
{
    result.clear();
    if (!IsOpen())
        return false;
    const PackedDate low = MakePackedDate(from.year(), from.month(), from.day());
    const PackedDate high = MakePackedDate(to.year(), to.month(), to.day());
    const auto first = std::lower_bound(m_days.begin(), m_days.end(), low,
                                        [](DayRecord day, PackedDate key) { return DateOf(day) < key; });
    const auto last = std::upper_bound(first, m_days.end(), high,
                                       [](PackedDate key, DayRecord day) { return key < DateOf(day); });
    result.assign(first, last);
    return true;
}

uint8_t* CVelkUsrFile::PointerAt(int64_t offset, uint64_t length, PackedDate key)
{
    if (m_runningDayDate != 0 && key == m_runningDayDate)
        return offset < 0 ? nullptr : RunningDayBlock(static_cast<uint32_t>(offset), length);
    return CMemFileMapping::PointerAt(offset, length, key);
}

uint8_t* CVelkUsrFile::BlockBytes(uint32_t reference, uint64_t length, PackedDate key)
{
    if (m_runningDayDate != 0 && key == m_runningDayDate)
        return RunningDayBlock(reference, length);
    return FileBytes(reference, length);
}

uint8_t* CVelkUsrFile::RunningDayBlock(uint32_t reference, uint64_t length)
{
    for (std::vector<uint8_t>& block : m_runningDay.blocks) {
        if (!block.empty() && block.front() == reference)
            return length <= block.size() ? block.data() : nullptr;
    }
    return nullptr;
}

uint8_t* CVelkUsrFile::BlockListOf(DayRecord day, uint64_t& available)
{
    const uint16_t listAt = Le16(day.data());
    if (day.data() == m_runningDay.record.data()) {
        if (listAt >= m_runningDay.record.size())
            return nullptr;
        available = m_runningDay.record.size() - listAt;
        return m_runningDay.record.data() + listAt;
    }
    const uint8_t* view = FileBytes(0, GetSize());
    if (!view || day.data() < view || day.data() >= view + GetSize())
        return nullptr;
    const uint64_t offset = static_cast<uint64_t>(day.data() - view) + listAt;
    if (offset >= GetSize())
        return nullptr;
    available = GetSize() - offset;
    return FileBytes(offset, available);
}

bool CVelkUsrFile::DayBlocksPastEnd()
{
    // Blocks do not overlap: of the blocks that begin inside the file only the last one can reach past its end.
    // The lists alone are read for the others, so that no day's blocks are read before their first use.
    const uint32_t flags = GetFormatFlags();
    uint64_t lastBlock = 0;
    size_t lastItemSize = 0;
    uint8_t lastTag = 0;
    for (const DayRecord day : m_days) {
        if (day.data() == m_runningDay.record.data())
            continue;
        uint64_t available = 0;
        const uint8_t* list = BlockListOf(day, available);
        for (uint64_t at = 0; list && at + kEntrySize <= available && list[at] != kTagEnd; at += kEntrySize) {
            const size_t itemSize = DayBlockItemSize(list[at], flags);
            const uint32_t reference = Le32(list + at + 1);
            if (itemSize == 0 || reference == 0)
                continue;
            if (uint64_t{reference} + kBlockHeadSize > GetSize())
                return true;
            if (reference >= lastBlock) {
                lastBlock = reference;
                lastItemSize = itemSize;
                lastTag = list[at];
            }
        }
    }
    if (lastItemSize == 0)
        return false;
    const uint8_t* head = FileBytes(lastBlock, kBlockHeadSize);
    return head && head[0] == lastTag && lastBlock + kBlockHeadSize + uint64_t{Le32(head + 1)} * lastItemSize > GetSize();
}

int64_t CVelkUsrFile::FileOffsetOf(std::span<const uint8_t> bytes)
{
    const uint8_t* view = ViewBytes(0, GetSize());
    if (!view || bytes.data() < view || bytes.data() + bytes.size() > view + GetSize())
        return -1;
    return bytes.data() - view;
}

std::span<uint8_t> CVelkUsrFile::DayBlock(DayRecord day, uint8_t tag)
{
    return DayBlockLists::First(DayBlockEntries(day), tag);
}

std::vector<std::span<uint8_t>> CVelkUsrFile::DayBlocks(DayRecord day, uint8_t tag)
{
    return DayBlockLists::All(DayBlockEntries(day), tag);
}

DayBlockLists::Entries CVelkUsrFile::DayBlockEntries(DayRecord day)
{
    if (!IsOpen() || day.size() < kShortDayRecordSize)
        return {};
    if (const auto kept = m_dayBlocks.Find(day.data()))
        return *kept;
    ReadDayBlockEntries(day, m_readEntries);
    return m_dayBlocks.Keep(day.data(), m_readEntries);
}

void CVelkUsrFile::ReadDayBlockEntries(DayRecord day, std::vector<DayBlockLists::Entry>& entries)
{
    entries.clear();
    uint64_t available = 0;
    const uint8_t* list = BlockListOf(day, available);
    if (!list)
        return;
    const uint32_t flags = GetFormatFlags();
    const PackedDate key = DateOf(day);
    for (uint64_t at = 0; at < available && list[at] != kTagEnd; at += kEntrySize) {
        if (available - at < kEntrySize)
            break;
        const uint8_t tag = list[at];
        const size_t itemSize = DayBlockItemSize(tag, flags);
        if (itemSize == 0)
            continue;
        const uint32_t reference = Le32(list + at + 1);
        const uint8_t* head = BlockBytes(reference, kBlockHeadSize, key);
        std::span<uint8_t> block;
        if (head && head[0] == tag) {
            // At most 2^32 items of at most 30 bytes: no overflow in 64 bits.
            const uint64_t length = kBlockHeadSize + uint64_t{Le32(head + 1)} * itemSize;
            if (uint8_t* bytes = BlockBytes(reference, length, key))
                block = std::span<uint8_t>(bytes, length);
        }
        entries.emplace_back(tag, block);
    }
}

int CVelkUsrFile::SaveUserInfo()
{
    if (!m_patient)
        return 0;
    const uint8_t* view = FileBytes(0, GetSize());
    const bool flushed = view && Flush(m_patient - 1 - view, 1 + kPatientRecordSize);
    if (flushed)
        RefreshBackup();
    return flushed ? 1 : 0;
}

int CVelkUsrFile::SaveSettings()
{
    if (!m_settings)
        return 0;
    uint8_t* record = m_settings - kSettingsBytesAt;
    record[1] = 1;
    uint8_t checksum = kTagSettings + 1;
    for (size_t i = 0; i < kSettingsSize; ++i)
        checksum = static_cast<uint8_t>(checksum + m_settings[i]);
    record[kSettingsChecksumAt] = checksum;
    const bool flushed = Flush(m_settingsOffset, kSettingsRecordSize);
    if (flushed)
        RefreshBackup();
    return flushed ? 1 : 0;
}

void CVelkUsrFile::RefreshBackup()
{
    if (!m_context.backupCopy)
        return;
    const BackupCopy backup = m_context.backupCopy();
    if (backup.path.isEmpty())
        return;
    if (!CopyToBackup(backup.source, backup.path) && m_context.notifier)
        m_context.notifier->Notify("ErrBakFile");
}

}  // namespace VelkFile
