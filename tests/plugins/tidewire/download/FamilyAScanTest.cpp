// The first family's memory scan over a sector source: which index entries become days and how, the records
// read whole even when they cross sector edges, counts clamped to the device's record length, and the
// running day's detail records.
#include <gtest/gtest.h>

#include "download/DeviceImage.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyAImage.h"

namespace {

using devicesim::FamilyADay;
using devicesim::FamilyAImage;

FamilyADay DayOn(int day, uint8_t marker = 0)
{
    FamilyADay fixture;
    fixture.day = day;
    fixture.bytes9 = {marker, 0, 0, 0, 0};
    fixture.runs = {{10, 30}};
    return fixture;
}

// The summary the archive stores for a fixture day, built by the independent archive fixture writer.
std::array<uint8_t, 20> ExpectedSummary(const FamilyADay& day)
{
    archivegen::Day expected;
    expected.year = day.year;
    expected.month = day.month;
    expected.day = day.day;
    expected.flags = 0x3D;
    expected.startPressure = day.byte3;
    expected.meanPressure = day.mean;
    expected.p95Pressure = day.p95;
    expected.byte8 = day.byte6;
    expected.usage = day.minutes;
    expected.bytes12 = day.bytes9;
    expected.snoreIndex = day.eventsPerHour;
    return expected.summary();
}

std::vector<std::array<uint8_t, 4>> LevelBytes(const Archive::DayLevelSeries& series)
{
    std::vector<std::array<uint8_t, 4>> items;
    for (const Archive::LevelItem item : series.items) {
        std::array<uint8_t, 4> bytes{};
        item.Encode(bytes.data());
        items.push_back(bytes);
    }
    return items;
}

struct ScanFixture
{
    FamilyAImage image;
    std::vector<FamilyADay> expected;  // in the order the scan must give them
};

ScanFixture EveryKindOfEntry()
{
    ScanFixture fixture;
    FamilyADay merged = DayOn(2);
    merged.apneas = {{1, 2, 15}};
    merged.hypopneas = {{2, 3, 11}};
    merged.snore = {{5, 10}, {101, 5}, {6, 5}};  // a value above 100 ends the snore levels
    merged.leak = {{120, 10}};                   // and is limited to 100 in the leak levels
    FamilyADay differs = DayOn(3);
    differs.recordDiffers = true;
    FamilyADay old = DayOn(30);
    old.month = 4;
    FamilyADay erased = DayOn(9);
    erased.rawDate = 0xFFFF;
    FamilyADay noDay = DayOn(9);
    noDay.rawDate = FamilyAImage::packedDate(2024, 5, 0);
    const FamilyADay future = DayOn(25);
    FamilyADay crossing = DayOn(5);
    crossing.address = 0x30000 - 16;  // the head crosses a sector edge
    FamilyADay tooLong = DayOn(6);
    tooLong.runs.assign(300, {8, 1});
    tooLong.apneas = {{0, 1, 10}};
    FamilyADay outside = DayOn(7);
    outside.addressInEntry = 0x20FFF0;
    FamilyADay low = DayOn(8);
    low.addressInEntry = 0x1000;
    FamilyADay lastStored = DayOn(1);

    fixture.image.addDay(merged)
        .addDay(differs)
        .addDay(DayOn(4, 1))
        .addDay(old)
        .addDay(erased)
        .addDay(noDay)
        .addDay(future)
        .addDay(DayOn(4, 2))
        .addDay(lastStored)
        .addDay(crossing)
        .addDay(tooLong)
        .addDay(outside)
        .addDay(low)
        .addDay(DayOn(3, 3));
    devicesim::FamilyARunningDay running;
    running.slotTail[4] = 0xFF;  // not summarised: worked out from the stream
    running.stream = {1, 10, 3, 0xFF};
    fixture.image.runningDay(running);
    tooLong.runs.resize(240);  // 480 bytes after the head fill a 512-byte record
    tooLong.apneas.clear();
    fixture.expected = {merged, DayOn(3, 3), DayOn(4, 1), DayOn(4, 2), crossing, tooLong};
    return fixture;
}

TEST(FamilyAScanTest, NewDaysAreTheValidEntriesAfterTheLastStoredDayInDateOrder)
{
    const ScanFixture fixture = EveryKindOfEntry();
    ImageSectorSource source(fixture.image.build());
    tidewire::CDeviceImage image(source);
    const int found = image.ScanNewDays(FamilyAImage::packedDate(2024, 5, 1), 0, 512);
    ASSERT_EQ(found, static_cast<int>(fixture.expected.size()));
    const auto& days = image.Days().Days();
    ASSERT_EQ(days.size(), fixture.expected.size() + 1);
    for (size_t i = 0; i < fixture.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].summary, ExpectedSummary(fixture.expected[i]));
        EXPECT_EQ(days[i].Runs().size(), fixture.expected[i].runs.size());
        EXPECT_EQ(days[i].Apneas().items.size(), fixture.expected[i].apneas.size());
        EXPECT_FALSE(days[i].runningDay);
    }
    EXPECT_EQ(LevelBytes(days[0].Snore()), (std::vector<std::array<uint8_t, 4>>{{0, 0, 5, 10}}));
    EXPECT_EQ(LevelBytes(days[0].Leak()), (std::vector<std::array<uint8_t, 4>>{{0, 0, 100, 10}}));
    EXPECT_EQ(days[0].Hypopneas().items.size(), 1u);

    // The running day comes last, its summary worked out from its stream.
    EXPECT_TRUE(days.back().runningDay);
    EXPECT_EQ(days.back().GetDate(), FamilyAImage::packedDate(2024, 5, 20));
    EXPECT_EQ(days.back().GetUsage(), 3);

    // Rejected entries are marked in the image; accepted ones carry their numbers low byte first, with the
    // clamped counts written back.
    const auto& bytes = image.Bytes();
    for (const int rejected : {1, 3, 4, 5, 6, 8, 11, 12})
        EXPECT_EQ(bytes[0xC000 + 32 * rejected], 0x01) << rejected;
    const uint16_t date = FamilyAImage::packedDate(2024, 5, 2);
    EXPECT_EQ(bytes[0xC000 + 1], date & 0xFF);
    EXPECT_EQ(bytes[0xC000 + 2], date >> 8);
    EXPECT_EQ(bytes[0xC000 + 32 * 10 + 20] | bytes[0xC000 + 32 * 10 + 21] << 8, 240);
    EXPECT_EQ(bytes[0xC000 + 32 * 10 + 22], 0);
}

TEST(FamilyAScanTest, TheRunningSlotLimitsNewDaysToItsDateAndWithoutItEveryDateCounts)
{
    FamilyAImage withSlot;
    withSlot.addDay(DayOn(2)).addDay(DayOn(25));
    withSlot.runningDay({});
    ImageSectorSource source(withSlot.build());
    tidewire::CDeviceImage image(source);
    EXPECT_EQ(image.ScanNewDays(0, 0, 512), 1);

    FamilyAImage withoutSlot;
    withoutSlot.addDay(DayOn(2)).addDay(DayOn(25));
    ImageSectorSource plain(withoutSlot.build());
    tidewire::CDeviceImage other(plain);
    EXPECT_EQ(other.ScanNewDays(0, 0, 512), 2);
    EXPECT_FALSE(other.Days().HasRunningDay());
    EXPECT_EQ(other.ScanNewDays(0, FamilyAImage::packedDate(2024, 5, 10), 512), 1);
}

TEST(FamilyAScanTest, EachSectorIsReadOnceAndAFailedReadFailsTheScan)
{
    const ScanFixture fixture = EveryKindOfEntry();
    const auto bytes = fixture.image.build();
    ImageSectorSource source(bytes);
    tidewire::CDeviceImage image(source);
    ASSERT_GT(image.ScanNewDays(0, 0, 512), 0);
    const int reads = source.reads;
    EXPECT_EQ(image.ReadRange(0xC000, 0x3000, tidewire::ReadPhase::Index), 0x3000u);
    EXPECT_EQ(source.reads, reads);
    EXPECT_EQ(image.ReadRange(0x20FFFF, 2, tidewire::ReadPhase::Days), 0u);  // beyond the image

    for (int failing = 1; failing <= reads; ++failing) {
        SCOPED_TRACE(failing);
        ImageSectorSource broken(bytes);
        broken.failFrom = failing;
        tidewire::CDeviceImage partial(broken);
        EXPECT_EQ(partial.ScanNewDays(0, 0, 512), -1);
        EXPECT_TRUE(partial.ReadFailed());
    }
    ImageSectorSource throwing(bytes);
    throwing.throwAt = 2;
    tidewire::CDeviceImage failed(throwing);
    EXPECT_EQ(failed.ScanNewDays(0, 0, 512), -1);
    EXPECT_EQ(failed.SystemError(), "port vanished");
}

TEST(FamilyAScanTest, DetailIsReadForAtMostTwelveHoursInTheArchiveOrder)
{
    FamilyAImage fixture;
    devicesim::FamilyARunningDay running;
    running.slotTail[7] = 0xD1;  // 721 minutes, low byte first
    running.slotTail[8] = 0x02;
    fixture.runningDay(running).detail(43210);
    ImageSectorSource source(fixture.build());
    tidewire::CDeviceImage image(source);
    ASSERT_EQ(image.ScanNewDays(0, 0, 2048), 0);
    ASSERT_TRUE(image.ReadDetail());
    const auto& day = image.Days().Days().back();
    EXPECT_EQ(day.GetUsage(), 720);
    ASSERT_EQ(day.Detail().Count(), 43200u);
    const auto records = day.Detail().Records();
    EXPECT_EQ(records[30 * 300], 300 & 0xFF);  // flow samples low byte first
    EXPECT_EQ(records[30 * 300 + 1], 300 >> 8);
    EXPECT_EQ(records[30 * 300 + 20], 300 & 0x7F);

    FamilyAImage unused;
    unused.runningDay({});
    ImageSectorSource idle(unused.build());
    tidewire::CDeviceImage none(idle);
    ASSERT_EQ(none.ScanNewDays(0, 0, 2048), 0);
    EXPECT_FALSE(none.ReadDetail());
}

// Stored days given back the detail they had as the running day each keep their own records, whatever the image
// is given after them.
TEST(FamilyAScanTest, EachStoredDayKeepsTheDetailItWasGiven)
{
    FamilyAImage fixture;
    fixture.addDay(DayOn(2)).addDay(DayOn(3));
    ImageSectorSource source(fixture.build());
    tidewire::CDeviceImage image(source);
    ASSERT_EQ(image.ScanNewDays(FamilyAImage::packedDate(2024, 5, 1), 0, 512), 2);
    const std::vector<uint8_t> first(2 * tidewire::kDetailRecordBytes, 0x11);
    const std::vector<uint8_t> second(3 * tidewire::kDetailRecordBytes, 0x22);
    image.KeepStoredDetail(FamilyAImage::packedDate(2024, 5, 2), first);
    image.KeepStoredDetail(FamilyAImage::packedDate(2024, 5, 3), second);
    const auto& days = image.Days().Days();
    ASSERT_GE(days.size(), 2u);
    const auto records = [](const Archive::ArchiveDay& day) {
        const auto bytes = day.Detail().Records();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(records(days[0]), first);
    EXPECT_EQ(records(days[1]), second);
}

std::vector<uint8_t> RecordsOf(const Archive::ArchiveDay& day)
{
    const auto bytes = day.Detail().Records();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// One image scanned again and again, each time given the same detail: it keeps no more than one scan's, each day
// keeps the records it was given, and a scan without detail leaves none kept.
TEST(FamilyAScanTest, ARescanFreesTheDetailOfTheDaysBeforeIt)
{
    FamilyAImage fixture;
    fixture.addDay(DayOn(2)).addDay(DayOn(3));
    devicesim::FamilyARunningDay running;
    running.slotTail[7] = 5;  // minutes of use
    fixture.runningDay(running).detail(300);
    ImageSectorSource source(fixture.build());
    tidewire::CDeviceImage image(source);
    const std::vector<uint8_t> first(2 * tidewire::kDetailRecordBytes, 0x11);
    const std::vector<uint8_t> second(3 * tidewire::kDetailRecordBytes, 0x22);
    const auto scanWithDetail = [&] {
        ASSERT_EQ(image.ScanNewDays(FamilyAImage::packedDate(2024, 5, 1), 0, 2048), 2);
        ASSERT_TRUE(image.ReadDetail());
        image.KeepStoredDetail(FamilyAImage::packedDate(2024, 5, 2), first);
        image.KeepStoredDetail(FamilyAImage::packedDate(2024, 5, 3), second);
    };
    scanWithDetail();
    const size_t kept = image.DetailBytesKept();
    ASSERT_EQ(kept, first.size() + second.size() + 300 * tidewire::kDetailRecordBytes);
    const std::vector<uint8_t> runningRecords = RecordsOf(image.Days().Days().back());
    ASSERT_EQ(runningRecords.size(), 300 * tidewire::kDetailRecordBytes);

    for (int scan = 2; scan <= 4; ++scan) {
        SCOPED_TRACE(scan);
        scanWithDetail();
        EXPECT_EQ(image.DetailBytesKept(), kept);
        const auto& days = image.Days().Days();
        ASSERT_EQ(days.size(), 3u);
        EXPECT_EQ(RecordsOf(days[0]), first);
        EXPECT_EQ(RecordsOf(days[1]), second);
        EXPECT_EQ(RecordsOf(days[2]), runningRecords);
    }

    ASSERT_EQ(image.ScanNewDays(FamilyAImage::packedDate(2024, 5, 1), 0, 2048), 2);
    EXPECT_EQ(image.DetailBytesKept(), 0u);
    for (const Archive::ArchiveDay& day : image.Days().Days())
        EXPECT_EQ(day.Detail().Count(), 0u);
}

}  // namespace
