/*
 * Scans a first-family device's memory through a SectorImage that reads sectors on demand.
 * ScanNewDays reads the running-day slots and the day index, filters the index entries by date,
 * checks each one against the copy of it that opens its record, and turns the entries that pass
 * into archive days in date order, with the running day appended last. ReadDetail later fills in
 * the running day's detail records and KeepStoredDetail attaches kept detail to a stored day; both
 * hold their buffers in members because the days only view them. Every scan starts with Reset,
 * which drops the image, the days and all kept detail.
 */
#include "download/DeviceImage.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "download/DeviceDayRecord.h"

namespace tidewire {

namespace {

constexpr uint8_t kUsedEntry = 0x3D;
// Written over byte 0 of every index entry the scan does not take, so the image's bytes no longer
// show it as used.
constexpr uint8_t kRejectedEntry = 0x01;
constexpr uint8_t kRunningSlotMark = 0x7F;
constexpr uint32_t kSlotSize = 16;
constexpr PackedDate kNoDate = 0xFFFF;
constexpr uint32_t kFlowSamplesPerRecord = 10;

// An index entry that passed the date test: the offset of its 32 bytes in the image and its date
// as read before any turning.
struct Candidate
{
    uint32_t indexOffset = 0;
    PackedDate date = 0;
};

}  // namespace

CDeviceImage::CDeviceImage(ISectorSource& source)
    : m_memory(source, kFamilyAImageSize)
{
}

void CDeviceImage::Reset()
{
    m_memory.Clear();
    m_days.Clear();
    m_storedDetail.clear();
    m_runningDetail.reset();
    m_runningDayDate.reset();
    m_runningSlot.reset();
}

uint32_t CDeviceImage::ReadRange(uint32_t start, uint32_t length, ReadPhase phase)
{
    return m_memory.ReadRange(start, length, phase);
}

bool CDeviceImage::ReadDeviceMemory(uint32_t address, uint32_t length, std::vector<uint8_t>& out)
{
    out.clear();
    if (ReadRange(address, length, ReadPhase::Slots) == 0)
        return false;
    // A nonzero ReadRange means the range lies inside the image, so this copy stays within Bytes.
    out.assign(m_memory.Bytes().begin() + address, m_memory.Bytes().begin() + address + length);
    return true;
}

int CDeviceImage::ScanNewDays(PackedDate lastDate, PackedDate currentDate, uint32_t maxRecordLength)
{
    Reset();
    // A current date of 0 becomes 0xFFFF so that the date test admits any date; a marked slot then
    // replaces it with its own date.
    PackedDate current = currentDate == 0 ? kNoDate : currentDate;
    std::optional<uint32_t> runningSlot;
    // A device without a running day has no marked slot; a slot area that cannot be read is a link failure.
    if (ReadRange(kSlotsAddress, kSlotsSize, ReadPhase::Slots) == 0)
        return -1;
    // Slots lie 16 bytes apart, and the first whose byte 0 is 0x7F is taken as the running day;
    // its date is at bytes 1-2, high byte first.
    for (uint32_t slot = kSlotsAddress; slot < kSlotsAddress + kSlotsSize && !runningSlot; slot += kSlotSize)
        if (m_memory.Bytes()[slot] == kRunningSlotMark)
            runningSlot = slot;
    if (runningSlot)
        current = Be16(m_memory.Bytes().data() + *runningSlot + 1);
    if (ReadRange(kDayIndexAddress, kDayIndexEntries * kDayIndexEntrySize, ReadPhase::Index) == 0)
        return -1;

    const auto headAt = [this](uint32_t offset) {
        return std::span<uint8_t, kRecordHeadSize>(m_memory.Bytes().data() + offset, kRecordHeadSize);
    };
    std::vector<Candidate> candidates;
    for (uint32_t entry = 0; entry < kDayIndexEntries; ++entry) {
        const uint32_t offset = kDayIndexAddress + entry * kDayIndexEntrySize;
        const auto head = headAt(offset);
        const PackedDate date = HeadDate(head);
        // Example: with lastDate 0x3A21, a used entry dated 0x3A25 passes when it is not after
        // current, while 0x3A20 fails both for its zero low five bits and for not being after
        // lastDate.
        const bool candidate = head[0] == kUsedEntry && date > lastDate && date != kNoDate && (date & 0x1F) != 0 &&
                               date <= current;
        if (candidate)
            candidates.push_back({offset, date});
        else
            head[0] = kRejectedEntry;
    }

    // A record begins with a copy of its index entry; an entry whose record says otherwise is dropped.
    std::vector<Candidate> valid;
    for (const Candidate& candidate : candidates) {
        const auto head = headAt(candidate.indexOffset);
        // The record address is read high byte first from bytes 16-19, before any turning.
        const uint32_t address = Be32(head.data() + 16);
        if (address < kLowestRecordAddress || !m_memory.Holds(address, kRecordHeadSize)) {
            head[0] = kRejectedEntry;
            continue;
        }
        // The record's first 32 bytes must equal the index entry exactly, both still in device
        // byte order; the head is turned only after they match.
        std::array<uint8_t, kRecordHeadSize> copy{};
        std::copy_n(head.begin(), kRecordHeadSize, copy.begin());
        if (ReadRange(address, kRecordHeadSize, ReadPhase::Days) == 0)
            return -1;
        if (!std::equal(copy.begin(), copy.end(), m_memory.Bytes().begin() + address)) {
            head[0] = kRejectedEntry;
            continue;
        }
        // After this the head's date is low byte first, so the sort below uses the date kept in
        // Candidate.
        TurnHeadWords(head);
        valid.push_back(candidate);
    }
    // The stable sort keeps index order among entries that share a date.
    std::stable_sort(valid.begin(), valid.end(),
                     [](const Candidate& a, const Candidate& b) { return a.date < b.date; });

    int made = 0;
    for (const Candidate& candidate : valid) {
        const auto head = headAt(candidate.indexOffset);
        // The address and runs are turned first because ClampCounts reads the runs count low byte
        // first.
        const uint32_t address = TurnAddressAndRuns(head);
        const RecordCounts counts = ClampCounts(head, maxRecordLength);
        const uint32_t length = counts.RecordLength();
        // Even a clamped record may run past the image's end; such a day is rejected without
        // reading.
        if (!m_memory.Holds(address, length)) {
            head[0] = kRejectedEntry;
            continue;
        }
        if (ReadRange(address, length, ReadPhase::Days) == 0)
            return -1;
        const std::span<const uint8_t> lists(m_memory.Bytes().data() + address + kRecordHeadSize, length - kRecordHeadSize);
        FillDayFromRecord(m_days.AppendDay(), head, lists, counts);
        ++made;
    }
    // A read failure here returns -1 although the stored days have already been appended.
    if (runningSlot) {
        if (ReadRange(kSummaryStreamAddress, kSummaryStreamSize, ReadPhase::Slots) == 0)
            return -1;
        m_runningSlot = runningSlot;
        AppendRunningDay(m_days);
        // The date comes from the day AppendRunningDay has just added at the end.
        m_runningDayDate = m_days.Days().back().GetDate();
    }
    return made;
}

bool CDeviceImage::AppendRunningDay(Archive::ArchiveDayModel& model) const
{
    if (!m_runningSlot)
        return false;
    std::array<uint8_t, Archive::kRunningDayRecordSize> record{};
    std::copy_n(m_memory.Bytes().begin() + *m_runningSlot, record.size(), record.begin());
    // The slot keeps its date high byte first; the swap puts it low byte first, as the scan does
    // for stored heads.
    std::swap(record[1], record[2]);
    Archive::ArchiveDay& day = model.AppendDay();
    day.BuildRunningDay(std::span<const uint8_t>(m_memory.Bytes().data() + kSummaryStreamAddress, kSummaryStreamSize), record);
    day.runningDay = true;
    // Detail exists only after ReadDetail; usage is then limited to 720 minutes and written back
    // low byte first.
    if (m_runningDetail && !m_runningDetail->empty()) {
        const int minutes = std::min(day.GetUsage(), kMostDetailMinutes);
        day.summary[Archive::kSummaryUsageOffset] = static_cast<uint8_t>(minutes);
        day.summary[Archive::kSummaryUsageOffset + 1] = static_cast<uint8_t>(minutes >> 8);
        day.SetDetail(*m_runningDetail);
    }
    return true;
}

bool CDeviceImage::ReadDetail()
{
    if (!m_days.HasRunningDay())
        return false;
    // The running day is always the last day of the model.
    Archive::ArchiveDay& day = m_days.Day(static_cast<size_t>(m_days.DayCount() - 1));
    int minutes = day.GetUsage();
    if (minutes <= 0)
        return false;
    if (minutes > kMostDetailMinutes) {
        minutes = kMostDetailMinutes;
        day.summary[Archive::kSummaryUsageOffset] = static_cast<uint8_t>(minutes);
        day.summary[Archive::kSummaryUsageOffset + 1] = static_cast<uint8_t>(minutes >> 8);
    }
    // Example: 30 minutes gives 1800 records and 54000 bytes, which is read as 54272 bytes of
    // whole sectors.
    const uint32_t records = 60u * static_cast<uint32_t>(minutes);
    // No read is made when the day already holds more detail records than its minutes account for.
    if (records < day.Detail().Count())
        return false;
    const uint32_t bytes = records * kDetailRecordBytes;
    const uint32_t sectorBytes = (bytes + kImageSectorBytes - 1) / kImageSectorBytes * kImageSectorBytes;
    if (ReadRange(kDetailAddress, sectorBytes, ReadPhase::Detail) == 0)
        return false;
    auto detail = std::make_unique<std::vector<uint8_t>>(m_memory.Bytes().begin() + kDetailAddress,
                                                         m_memory.Bytes().begin() + kDetailAddress + bytes);
    // Only the first ten 16-bit samples of each 30-byte record are turned; the last 10 bytes stay
    // as read.
    for (size_t record = 0; record < records; ++record)
        for (size_t sample = 0; sample < kFlowSamplesPerRecord; ++sample) {
            uint8_t* word = detail->data() + record * kDetailRecordBytes + sample * 2;
            std::swap(word[0], word[1]);
        }
    // The day views this buffer; moving the unique_ptr keeps the vector at the same address, so
    // the view stays valid after the move.
    day.SetDetail(*detail);
    m_runningDetail = std::move(detail);
    return true;
}

void CDeviceImage::KeepStoredDetail(PackedDate date, std::vector<uint8_t> records)
{
    if (records.empty())
        return;
    // Only the first stored day of that date without detail takes the records; the running day is
    // skipped, and records that no day takes are dropped.
    for (size_t index = 0; index < m_days.Days().size(); ++index) {
        Archive::ArchiveDay& day = m_days.Day(index);
        if (!day.runningDay && day.GetDate() == date && day.Detail().Count() == 0) {
            // A std::list never moves its elements, so this day's view survives later keeps.
            day.SetDetail(m_storedDetail.emplace_back(std::move(records)));
            return;
        }
    }
}

std::size_t CDeviceImage::DetailBytesKept() const
{
    // The sum covers the running day's buffer, once read, and every stored day's kept records.
    std::size_t bytes = m_runningDetail ? m_runningDetail->size() : 0;
    for (const std::vector<uint8_t>& records : m_storedDetail)
        bytes += records.size();
    return bytes;
}

}  // namespace tidewire
