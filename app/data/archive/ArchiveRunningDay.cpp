// Building the running day from the running-day block: the device's 16-byte record and its event stream in the
// archive's fixed encoding.
#include <algorithm>
#include <array>
#include <functional>

#include "app/data/archive/ArchiveDay.h"
#include "app/data/model/RunningDayLevels.h"

namespace Archive {

namespace {

// Type codes of the stream's entries; PayloadSize gives the bytes each carries after its type
// byte.
constexpr uint8_t kPressureType = 1;
constexpr uint8_t kSnoreType = 4;
constexpr uint8_t kLeakType = 5;
constexpr uint8_t kSkippedType = 6;
constexpr uint8_t kApneaType = 8;
constexpr uint8_t kHypopneaType = 9;
constexpr uint8_t kCountType = 16;
// Most snore or leak items kept for one day; placed levels beyond this are dropped.
constexpr size_t kMostLevelItems = 1440;
constexpr size_t kHistogramCells = 51;  // steps 0 to 50
constexpr uint8_t kNotSummarised = 0xFF;

size_t PayloadSize(uint8_t type)
{
    switch (type) {
    case kPressureType:
    case kSnoreType:
    case kLeakType:
    case kSkippedType:
    case kCountType:
        return 2;
    case kApneaType:
    case kHypopneaType:
        return 3;
    default:
        return 0;
    }
}

// Every entry of the stream in order: a type byte and its payload. Type 0xFF, a type without a payload size or
// an entry running past the end ends the stream.
void WalkStream(std::span<const uint8_t> stream, const std::function<void(uint8_t, const uint8_t*)>& visit)
{
    size_t position = 0;
    // No byte past the block's 7680-byte stream is read, even from a longer span.
    const size_t end = std::min(stream.size(), kRunningDayStreamSize);
    while (position < end) {
        const uint8_t type = stream[position];
        const size_t size = PayloadSize(type);
        // With end 7680 and position 7678 only one byte is left, so a 2-byte payload stops the
        // walk.
        if (size == 0 || size > end - position - 1)
            return;
        visit(type, stream.data() + position + 1);
        position += 1 + size;
    }
}

void SummariseStream(std::span<const uint8_t> stream, std::array<uint8_t, kSummarySize>& summary)
{
    // Each pressure entry adds its second payload byte to the cell of the step in its first, steps
    // from 51 up ignored; count entries sum as high-byte-first words.
    std::array<uint64_t, kHistogramCells> cells{};
    uint64_t countSum = 0;
    WalkStream(stream, [&](uint8_t type, const uint8_t* payload) {
        if (type == kPressureType && payload[0] < kHistogramCells)
            cells[payload[0]] += payload[1];
        else if (type == kCountType)
            countSum += static_cast<uint16_t>(payload[0] << 8 | payload[1]);
    });
    uint64_t total = 0;
    uint64_t weighted = 0;
    // Step 0 counts toward neither the usage nor the two pressures.
    for (size_t step = 1; step < kHistogramCells; ++step) {
        total += cells[step];
        weighted += step * cells[step];
    }
    summary[kSummaryUsageOffset] = static_cast<uint8_t>(total);
    summary[kSummaryUsageOffset + 1] = static_cast<uint8_t>(total >> 8);
    // Rounded mean: 3 in step 10 and 1 in step 12 give total 4, weighted 42 and (2 + 42) / 4 = 11.
    summary[kSummaryMeanPressureOffset] = static_cast<uint8_t>(total == 0 ? 0 : (total / 2 + weighted) / total);
    // The 95th percentile is the first step whose running count reaches 95% of the total: in the
    // example 3 < 3.8 at step 10, then 4 at step 12, so 12.
    const double threshold = static_cast<double>(total) * 95 / 100;
    uint8_t p95 = 0;
    if (threshold > 0) {
        uint64_t running = 0;
        for (size_t step = 1; step < kHistogramCells; ++step) {
            running += cells[step];
            if (static_cast<double>(running) >= threshold) {
                p95 = static_cast<uint8_t>(step);
                break;
            }
        }
    }
    summary[kSummaryP95PressureOffset] = p95;
    // Without usage the record's snore index stays; otherwise it is the count sum per 60 of usage,
    // rounded, so 2 over 4 gives (120 + 2) / 4 = 30.
    if (total != 0) {
        const uint64_t snoreIndex = (countSum * 60 + total / 2) / total;
        summary[kSummarySnoreIndexOffset] = static_cast<uint8_t>(snoreIndex);
        summary[kSummarySnoreIndexOffset + 1] = static_cast<uint8_t>(snoreIndex >> 8);
    }
}

void Place(const std::vector<VelkFile::LevelPair>& pairs, const std::vector<uint8_t>& runBytes,
           VelkFile::LevelKind kind, ItemSeries<LevelItem>& items)
{
    const auto placed = VelkFile::PlaceLevels(pairs, runBytes, kind);
    for (size_t i = 0; i < placed.size() && i < kMostLevelItems; ++i)
        items.Append(LevelItem::Decode(placed[i].data()));
}

}  // namespace

void ArchiveDay::BuildRunningDay(std::span<const uint8_t> stream,
                                 std::span<const uint8_t, kRunningDayRecordSize> record)
{
    FreeChannels();
    summary.fill(0);
    // Byte 0 holds the summary's size. Record bytes 1-2 give the date, byte 0 the flags with the
    // valid bit forced on, 3-6 go to offsets 5-8, 7-8 to the usage, 9-13 to 12-16 and 14-15 to the
    // snore index.
    summary[0] = kSummarySize;
    summary[kSummaryDateOffset] = record[1];
    summary[kSummaryDateOffset + 1] = record[2];
    summary[kSummaryFlagsOffset] = static_cast<uint8_t>(record[0] | kValidFlag);
    std::copy_n(record.begin() + 3, 4, summary.begin() + kSummaryStartPressureOffset);
    std::copy_n(record.begin() + 7, 2, summary.begin() + kSummaryUsageOffset);
    std::copy_n(record.begin() + 9, 5, summary.begin() + 12);
    std::copy_n(record.begin() + 14, 2, summary.begin() + kSummarySnoreIndexOffset);
    deleted = false;
    selected = false;
    // Zero: no day entry in the file stands behind this day.
    entryOffset = 0;

    // The stream's figures replace the record's usage and pressures only when the device left the
    // mean unsummarised.
    if (summary[kSummaryMeanPressureOffset] == kNotSummarised && !stream.empty())
        SummariseStream(stream, summary);

    // Pressure entries become runs at once, and their raw bytes are kept in stream order for
    // placing snore and leak pairs; skipped and count entries add nothing here.
    std::vector<uint8_t> runBytes;
    std::vector<VelkFile::LevelPair> snorePairs;
    std::vector<VelkFile::LevelPair> leakPairs;
    WalkStream(stream, [&](uint8_t type, const uint8_t* payload) {
        switch (type) {
        case kPressureType:
            m_runs.Append(PressureRun::Decode(payload));
            runBytes.insert(runBytes.end(), payload, payload + 2);
            break;
        case kApneaType:
            m_apneas.items.Append(EventItem::Decode(payload));
            break;
        case kHypopneaType:
            m_hypopneas.items.Append(EventItem::Decode(payload));
            break;
        case kSnoreType:
            snorePairs.push_back({payload[0], payload[1]});
            break;
        case kLeakType:
            leakPairs.push_back({payload[0], payload[1]});
            break;
        default:
            break;
        }
    });
    // Placing waits for the end of the walk, since it takes every pressure run's bytes.
    Place(snorePairs, runBytes, VelkFile::LevelKind::Snore, m_snore.items);
    Place(leakPairs, runBytes, VelkFile::LevelKind::Leak, m_leak.items);
    ComputeTherapyBounds();
}

}  // namespace Archive
