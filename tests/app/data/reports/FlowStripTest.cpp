// The flow strip from the three places a day's flow samples can be: timed and per-minute records of the
// user file and the session's detail records.
#include "app/data/drawing/CardFlowStrip.h"
#include "app/data/drawing/CardDayCurves.h"
#include "app/data/model/CardRecords.h"
#include "tests/app/data/charts/ChartFixture.h"

using namespace charttest;
using cardgen::rawBlock;
using platform::RecordingContext;

namespace {

const platform::Pen kFlowPen = platform::Pen::Create(platform::PS_SOLID, 1, platform::RGB(0, 0, 192));

// 24-byte timed records: ten samples (the record's second) and the second.
std::vector<uint8_t> TimedRecords(const std::vector<uint32_t>& seconds)
{
    std::vector<uint8_t> items;
    for (const uint32_t second : seconds) {
        for (int k = 0; k < 10; ++k)
            items.insert(items.end(), {static_cast<uint8_t>(second), 0});
        items.insert(items.end(), {static_cast<uint8_t>(second), static_cast<uint8_t>(second >> 8),
                                   static_cast<uint8_t>(second >> 16), static_cast<uint8_t>(second >> 24)});
    }
    return items;
}

// 30-byte per-minute records: ten samples of 100 + the record's index, and ten bytes not read.
std::vector<uint8_t> MinuteRecords(int count)
{
    std::vector<uint8_t> items;
    for (int r = 0; r < count; ++r) {
        for (int k = 0; k < 10; ++k)
            items.insert(items.end(), {static_cast<uint8_t>(100 + r), 0});
        items.insert(items.end(), 10, 0);
    }
    return items;
}

std::vector<int> Xs(const QStringList& calls)
{
    std::vector<int> xs;
    for (const QString& call : calls)
        xs.push_back(call.section(u'(', 1).section(u',', 0, 0).toInt());
    return xs;
}

bool Contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

TEST(FlowStrip, TimedRecordsBreakAtAGapAndRunOnAlongTheBaseline)
{
    const std::vector<uint8_t> records = TimedRecords({100, 101, 105, 106, 400});
    RecordingContext dc;
    // The window starts at second 60 and is four minutes long: one pixel a sample, ten a second.
    VelkData::DrawFlowFromTimedRecords(records, &dc, 4, 1, 10, {0, 0, 2400, 100});
    const QStringList calls = CurveCalls(dc, kFlowPen);
    const std::vector<int> xs = Xs(calls);
    ASSERT_GE(calls.size(), 3);
    // The first sample is reached along the baseline from the band's left edge.
    EXPECT_EQ(calls.mid(0, 2), QStringList({"MoveTo(0,100)", "LineTo(400,100)"}));
    for (int x = 400; x < 420; ++x)
        EXPECT_TRUE(Contains(xs, x)) << x;
    // The seconds 102 to 104 run along the baseline; the record after the gap is not drawn, the next is.
    for (const char* baseline : {"LineTo(420,100)", "LineTo(430,100)", "LineTo(440,100)"})
        EXPECT_TRUE(calls.contains(baseline)) << baseline;
    for (int x = 450; x < 460; ++x)
        EXPECT_FALSE(Contains(xs, x)) << x;
    for (int x = 460; x < 470; ++x)
        EXPECT_TRUE(Contains(xs, x)) << x;
    // The record that closes the range is not drawn; the window's rest runs along the baseline.
    EXPECT_EQ(calls.last(), QStringLiteral("LineTo(2400,100)"));
    EXPECT_EQ(dc.calls(QStringLiteral("SelectObject")).last(), QStringLiteral("SelectObject(Pen(PS_SOLID,0,RGB(0,0,0)))"));
}

TEST(FlowStrip, PerMinuteRecordsDrawAPauseFlatAndNeverReadPastTheRecords)
{
    // Therapy minutes from minute 60: two minutes, a one-minute pause, two more.
    const std::vector<uint8_t> runs = {0, 60, 20, 2, 0, 1, 20, 2};
    const std::vector<int> map = VelkData::MapWindowToTherapyMinutes(runs, 60, 4);
    EXPECT_EQ(map, std::vector<int>({0, 1, -1, 2}));
    EXPECT_EQ(VelkData::MapWindowToTherapyMinutes(runs, 0, 2), std::vector<int>({-1, -1}));

    // Records for two and a half minutes of therapy: the third therapy minute has only 30 of its 60.
    const std::vector<uint8_t> records = MinuteRecords(150);
    RecordingContext dc;
    VelkData::DrawFlowFromMinuteRecords(records, &dc, 60, 4, map, 65, {0, 0, 2400, 300});
    const QStringList calls = CurveCalls(dc, kFlowPen);
    // 600 samples, the pause's two baseline points, then the 300 samples the last records hold.
    ASSERT_EQ(calls.size(), 1200 + 2 + 300);
    EXPECT_EQ(calls.at(1200), QStringLiteral("LineTo(1200,300)"));
    EXPECT_EQ(calls.at(1201), QStringLiteral("LineTo(1800,300)"));
    // The samples 100 to 249 span the full height: record 0 on the baseline side, the last near the top.
    EXPECT_EQ(calls.first(), QStringLiteral("MoveTo(0,300)"));
    EXPECT_EQ(calls.last(), QStringLiteral("LineTo(2099,2)"));
}

namespace {

// Records at the seconds 100 and 101 of the therapy day, then one whose time is damaged (ages after its
// neighbours), then 200, 250, 400 and 500. The window starts at second 60 and is four minutes long, ten pixels a
// second.
constexpr int kDamagedAt = 2;
const std::vector<uint32_t> kSecondsAroundDamage = {100, 101, 0, 200, 250, 400, 500};
const VelkData::Band kTenPixelsASecond{0, 0, 2400, 100};

void DrawTimedWithADamagedTime(RecordingContext& dc)
{
    std::vector<uint32_t> seconds = kSecondsAroundDamage;
    seconds[kDamagedAt] = 4'000'000'000u;  // 127 years on
    VelkData::DrawFlowFromTimedRecords(TimedRecords(seconds), &dc, 4, 1, 10, kTenPixelsASecond);
}

void DrawDetailWithADamagedTime(RecordingContext& dc)
{
    const cardgen::Moment noon{2012, 3, 1, 12, 0, 0};
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < kSecondsAroundDamage.size(); ++k) {
        cardgen::DetailRecord record;
        record.sessionId = 7;
        record.time = k == kDamagedAt ? cardgen::Moment{9012, 3, 1, 13, 0, 0} : noon.plusSeconds(kSecondsAroundDamage[k]);
        const auto recordBytes = cardgen::detailRecordBytes(record);
        bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
    }
    // Searched over the records' digests, with the samples of the drawn range from the whole records.
    const VelkData::DetailRecords whole(bytes.data(), kSecondsAroundDamage.size());
    std::vector<uint8_t> digests;
    VelkData::DetailRecords::AppendDigests(bytes, digests);
    const auto fetch = [&](size_t first, size_t end) {
        return VelkData::DetailRecords(bytes.data() + first * VelkData::DetailRecords::kRecordSize, end - first);
    };
    VelkData::DrawFlowFromDetailRecords(VelkData::DetailRecords::OfDigests(digests), fetch, 7,
                                        quillon::DateTime(2012, 3, 1, 12, 0, 0), VelkData::DetailFlowScale(whole, 7),
                                        &dc, 4, 1, 10, kTenPixelsASecond);
}

struct DamagedTimeCase
{
    const char* form;
    void (*draw)(RecordingContext&);
    int samplesPerRecord;
};

class FlowStripDamagedTime : public testing::TestWithParam<DamagedTimeCase>
{
};


TEST_P(FlowStripDamagedTime, GapToARecordFarAheadIsDrawnOnlyInsideTheWindow)
{
    RecordingContext dc;
    GetParam().draw(dc);
    const QStringList calls = CurveCalls(dc, kFlowPen);
    // The baseline up to the first record, the samples of the seconds 100 and 101, then the gap along the
    // baseline one point a second from 102 to the window's last second (299); what follows the damaged record
    // lies before it and is not drawn.
    EXPECT_EQ(calls.size(), 2 + 2 * GetParam().samplesPerRecord + 198);
    EXPECT_EQ(calls.value(2 + 2 * GetParam().samplesPerRecord), QStringLiteral("LineTo(420,100)"));
    EXPECT_EQ(calls.last(), QStringLiteral("LineTo(2390,100)"));
    const std::vector<int> xs = Xs(calls);
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 2390);
}

INSTANTIATE_TEST_SUITE_P(Forms, FlowStripDamagedTime,
                         testing::Values(DamagedTimeCase{"timed", DrawTimedWithADamagedTime, 10},
                                         DamagedTimeCase{"detail", DrawDetailWithADamagedTime, 25}),
                         [](const testing::TestParamInfo<DamagedTimeCase>& info) { return info.param.form; });

class FlowSourceTest : public ChartSourceTest
{
};

TEST_F(FlowSourceTest, WaveformFromTheDaysTimedRecordsClampsANegativeStart)
{
    cardgen::DayData day = cardgen::marchDay(1, 300);
    day.blocks.push_back(rawBlock(0x81, 2, {20, 10}));
    std::vector<uint32_t> seconds;
    for (uint32_t s = 0; s < 60; ++s)
        seconds.push_back(s);
    day.blocks.push_back(rawBlock(0x85, 24, TimedRecords(seconds)));
    cardgen::CardSet set;
    set.user.version(0x15000002).day(day);
    OpenAtDay(set);
    RecordingContext fromZero;
    RecordingContext fromBefore;
    EXPECT_TRUE(m_source->DrawWaveform(0, &fromZero, 0, 0, 2400, 100));
    EXPECT_TRUE(m_source->DrawWaveform(-2, &fromBefore, 0, 0, 2400, 100));
    EXPECT_EQ(fromBefore.calls(), fromZero.calls());
    // Second 0 at the band's left edge; its sample (0, the smallest of 0 to 59) near the baseline.
    EXPECT_EQ(CurveCalls(fromZero, kFlowPen).first(), QStringLiteral("MoveTo(0,98)"));
}

TEST_F(FlowSourceTest, WaveformFromDetailRecordsLeavesOutOtherSessions)
{
    cardgen::DeviceFields device = WideDevice();
    device.modelWord = 2 << 12;
    cardgen::DayData day = cardgen::marchDay(1, 300);
    day.blocks.push_back(rawBlock(0x81, 2, {0, 60, 20, 10}));
    const cardgen::Moment onePm{2012, 3, 1, 13, 0, 0};
    std::vector<cardgen::DetailRecord> records(300);
    for (size_t k = 0; k < records.size(); ++k) {
        records[k].sessionId = k == 10 ? 9 : 7;
        records[k].time = onePm.plusSeconds(static_cast<int64_t>(k));
        for (size_t s = 0; s < 25; ++s)
            records[k].channel16(108 + 2 * s, static_cast<uint16_t>(k == 10 ? 30000 : -200 + static_cast<int>(s)));
    }
    cardgen::IndexSession session;
    session.id = 7;
    session.start = onePm;
    session.end = 300 * 256;
    cardgen::CardSet set;
    set.user.device(device).day(day);
    set.index.emplace().add(session);
    set.detail.emplace().add(records);
    OpenAtDay(set);

    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawWaveform(60, &dc, 0, 0, 6000, 240));
    const QStringList calls = CurveCalls(dc, kFlowPen);
    const std::vector<int> xs = Xs(calls);
    // 25 pixels a second from 13:00: second 10 belongs to another session and is not drawn.
    for (int x = 225; x < 250; ++x)
        EXPECT_TRUE(Contains(xs, x)) << x;
    for (int x = 250; x < 275; ++x)
        EXPECT_FALSE(Contains(xs, x)) << x;
    for (int x = 275; x < 300; ++x)
        EXPECT_TRUE(Contains(xs, x)) << x;
    // The scale spans the session's own samples (-200 to -176): the first sample near the bottom row, the
    // last on the top; the other session's 30000 plays no part.
    EXPECT_EQ(calls.first(), QStringLiteral("MoveTo(0,230)"));
    EXPECT_EQ(calls.at(24), QStringLiteral("LineTo(24,0)"));
}

}  // namespace

namespace {

// The digests of a session's records draw the detail curves and the flow strip call for call as the whole
// records do: two hours of records with changing values, one of another session and a gap among them.
TEST(DetailDigests, DrawTheCurvesAndTheFlowStripAsTheWholeRecords)
{
    const cardgen::Moment onePm{2012, 3, 1, 13, 0, 0};
    std::vector<cardgen::DetailRecord> records = cardgen::sessionRecords(7, onePm, 7200);
    for (size_t k = 0; k < records.size(); ++k) {
        records[k].sessionId = k == 500 ? 9 : 7;
        if (k >= 3000 && k < 3100)
            records[k].time = onePm.plusSeconds(static_cast<int64_t>(k) + 40);
        for (const size_t field : {VelkData::kDetailSpO2Offset, VelkData::kDetailPulseOffset,
                                   VelkData::kDetailTidalVolumeOffset, VelkData::kDetailRespRateOffset})
            records[k].channel16(field, static_cast<uint16_t>(40 + (k * 7 + field) % 90));
        for (size_t s = 0; s < 25; ++s)
            records[k].channel16(108 + 2 * s, static_cast<uint16_t>(static_cast<int>((k * 13 + s * 5) % 700) - 350));
    }
    std::vector<uint8_t> bytes;
    for (const cardgen::DetailRecord& record : records) {
        const auto recordBytes = cardgen::detailRecordBytes(record);
        bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
    }
    const VelkData::DetailRecords whole(bytes.data(), records.size());
    std::vector<uint8_t> digestBytes;
    VelkData::DetailRecords::AppendDigests(bytes, digestBytes);
    const VelkData::DetailRecords digests = VelkData::DetailRecords::OfDigests(digestBytes);
    const auto fetch = [&](size_t first, size_t end) {
        return VelkData::DetailRecords(bytes.data() + first * VelkData::DetailRecords::kRecordSize, end - first);
    };
    const quillon::DateTime noon(2012, 3, 1, 12, 0, 0);
    const VelkData::Band band{200, 100, 780, 50};

    const auto draw = [&](const VelkData::DetailRecords& given, RecordingContext& dc) {
        for (const size_t field : {VelkData::kDetailSpO2Offset, VelkData::kDetailPulseOffset,
                                   VelkData::kDetailTidalVolumeOffset, VelkData::kDetailRespRateOffset})
            VelkData::DrawDetailCurve(&dc, given, 7, noon, {field, 150, 150}, band, {60, 180});
        for (const int start : {60, 110, 170})
            VelkData::DrawFlowFromDetailRecords(given, fetch, 7, noon, VelkData::DetailFlowScale(whole, 7), &dc, 4,
                                                start, 200, band);
    };
    RecordingContext fromWhole;
    RecordingContext fromDigests;
    draw(whole, fromWhole);
    draw(digests, fromDigests);
    EXPECT_GT(fromWhole.calls().size(), 1000);
    EXPECT_EQ(fromDigests.calls(), fromWhole.calls());
}

}  // namespace
