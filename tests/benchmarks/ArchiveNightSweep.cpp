// Measuring, not testing (run by hand): one bit flipped at a time over the demo archive's header, its day list and
// its night entries' tags, links and channel pointers (with their end marks).
//  - Opens: how many show fewer nights than the file holds without a word, how many say the file is damaged and how
//    many refuse it.
//  - Downloads (a sample of the flips, every bit of the bytes named below): each followed by a download from the archive's
//    device, which holds only the file's last two nights and four new ones (the file's running day among them): how
//    many leave the working file short of a night the whole file held or of a new device night. A night whose own
//    entry tag was flipped is counted apart.
// Run: archive_night_sweep [--gtest_filter=*Opens*|*Downloads*]; QUILLON_SWEEP_SAMPLE bounds the number of flips
// downloaded.
#include "WorkflowFixture.h"

#include "ArchiveDocument.h"
#include "ArchiveWorkflow.h"
#include "app/data/archive/ArchiveReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace workflowtests {

namespace {

struct Place
{
    size_t at;
    std::string part;
    size_t entry = 0;  // the entry it belongs to; 0 for the header and the day list
};

struct Read
{
    bool ok = false;
    bool told = false;
    std::set<PackedDate> nights;
};

Read ReadOf(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    const auto result = Archive::ReadArchive(Archive::FileImage::Copy(bytes), options, days, nullptr);
    Read read;
    read.ok = result.ok();
    read.told = result.contents.missing.Any();
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            read.nights.insert(day.GetDate());
    return read;
}

archivegen::ArchiveFile SweptArchive()
{
    archivegen::ArchiveFile file = demo::DemoArchive(demo::DemoArchiveOptions());
    file.patientBytes = {{32, {'M', 71, 4, 12}}};
    return file;
}

std::vector<Place> SweptPlaces(const archivegen::Written& written)
{
    const std::vector<uint8_t>& bytes = written.bytes;
    std::vector<Place> places;
    for (size_t at = 0; at < Archive::kHeaderSize; ++at)
        places.push_back({at, "header"});
    for (size_t at = written.dayList; at < written.dayList + Archive::kDayListSize; ++at)
        places.push_back({at, "day list"});
    for (const uint32_t entry : written.entries) {
        places.push_back({entry, "tag", entry});
        for (size_t at = entry + 1; at < entry + 5; ++at)
            places.push_back({at, "link", entry});
        for (size_t item = entry + Archive::kEntryHeadSize;; item += Archive::kChannelPointerSize) {
            for (size_t at = item; at < item + Archive::kChannelPointerSize; ++at)
                places.push_back({at, "pointer", entry});
            if (bytes[item] == Archive::kEndTag)
                break;
        }
    }
    return places;
}

PackedDate EntryDate(const std::vector<uint8_t>& bytes, size_t entry)
{
    return static_cast<PackedDate>(bytes[entry + 5 + Archive::kSummaryDateOffset] |
                                   bytes[entry + 6 + Archive::kSummaryDateOffset] << 8);
}

TEST(ArchiveNightSweep, Opens)
{
    const archivegen::Written written = SweptArchive().build();
    const Read whole = ReadOf(written.bytes);
    ASSERT_TRUE(whole.ok);
    ASSERT_FALSE(whole.told);
    std::map<std::string, int> silent;
    int flips = 0;
    int told = 0;
    int refused = 0;
    int silentTotal = 0;
    for (const Place& place : SweptPlaces(written)) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> bytes = written.bytes;
            bytes[place.at] ^= static_cast<uint8_t>(1 << bit);
            const Read read = ReadOf(bytes);
            ++flips;
            if (!read.ok) {
                ++refused;
                continue;
            }
            if (read.told) {
                ++told;
                continue;
            }
            const bool fewer = std::any_of(whole.nights.begin(), whole.nights.end(),
                                           [&](PackedDate date) { return !read.nights.contains(date); });
            if (fewer) {
                ++silentTotal;
                ++silent[place.part];
            }
        }
    }
    std::printf("opens: %d flips over %zu nights; fewer nights without a word %d, told %d, refused %d\n", flips,
                whole.nights.size(), silentTotal, told, refused);
    for (const auto& [part, count] : silent)
        std::printf("  silent in %s: %d\n", part.c_str(), count);
}

constexpr char kSerial[] = "DEMO-0001";

// The archive's device: the file's last two nights, four nights after them and a running day.
devicesim::DeviceState ArchivesDevice()
{
    std::vector<devicesim::FamilyADay> nights;
    for (const auto& [month, day] : {std::pair{6, 29}, {6, 30}, {7, 1}, {7, 2}, {7, 3}, {7, 4}})
        nights.push_back(devicesim::familyANight({2012, month, day}));
    return devicesim::familyADevice(kSerial, devicesim::FamilyAPatient{"Demo Patient", 71, 4, 12}, nights,
                                    {2012, 7, 5}, 600);
}

class ArchiveNightSweepDownloads : public WorkflowTest
{
protected:
    tidewire::ArchiveDocument document;
};

TEST_F(ArchiveNightSweepDownloads, Downloads)
{
    answers["DownloadRaw"] = platform::IDNO;
    registerName = QStringLiteral("Demo Patient");
    const archivegen::Written written = SweptArchive().build();
    const Read whole = ReadOf(written.bytes);
    std::set<PackedDate> wanted = whole.nights;
    for (const int day : {1, 2, 3, 4})
        wanted.insert(archivegen::packedDate(2012, 7, day));
    // The sample: the header's magic, version and size, the day list, the tag of every eighth night and every
    // 97th of the links' and pointers' bytes.
    std::vector<Place> places;
    size_t tags = 0;
    size_t others = 0;
    for (const Place& place : SweptPlaces(written)) {
        const bool take = place.part == "header"     ? place.at < 8 || (place.at >= 12 && place.at < 16)
                          : place.part == "day list" ? true
                          : place.part == "tag"      ? tags++ % 8 == 0
                                                     : others++ % 97 == 0;
        if (take)
            places.push_back(place);
    }
    const char* sampleText = std::getenv("QUILLON_SWEEP_SAMPLE");
    const size_t sample = sampleText ? std::strtoul(sampleText, nullptr, 10) : places.size() * 8;
    int downloads = 0;
    int shortOfANight = 0;
    int ownNightOnly = 0;
    std::map<std::string, int> shortBy;
    for (const Place& place : places) {
        for (int bit = 0; bit < 8 && size_t(downloads) < sample; ++bit) {
            Start(ArchivesDevice());
            QDir(DataFolder()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(DataFolder()));
            const QString path = QDir(DataFolder()).filePath(QStringLiteral("DEMO-0001Demo Patient.USR"));
            std::vector<uint8_t> bytes = written.bytes;
            bytes[place.at] ^= static_cast<uint8_t>(1 << bit);
            ASSERT_TRUE(archivegen::writeFile(path.toStdString(), bytes));
            document = {};
            frame.calls.clear();
            tidewire::DownloadArchive(context, commands, document, dialogs);
            ++downloads;
            std::vector<PackedDate> lacking;
            const Read after = ReadOf(ReadFileBytes(path.toStdString()));
            for (const PackedDate date : wanted)
                if (!after.nights.contains(date))
                    lacking.push_back(date);
            if (lacking.empty())
                continue;
            const bool ownNight = place.part == "tag" && lacking.size() == 1 &&
                                  lacking.front() == EntryDate(written.bytes, place.entry);
            if (ownNight) {
                ++ownNightOnly;
                continue;
            }
            ++shortOfANight;
            ++shortBy[place.part];
            std::printf("  short: byte %zu bit %d (%s): %zu nights lacking\n", place.at, bit, place.part.c_str(),
                        lacking.size());
        }
    }
    std::printf("downloads: %d flips; short of a night held or a new device night %d; "
                "only the night whose own tag was flipped %d\n",
                downloads, shortOfANight, ownNightOnly);
    for (const auto& [part, count] : shortBy)
        std::printf("  short by %s: %d\n", part.c_str(), count);
}

}  // namespace

}  // namespace workflowtests
