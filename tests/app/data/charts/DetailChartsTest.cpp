// The detail-record bands (SpO2, tidal volume, respiratory rate, pulse rate) and the cursor readout, over a
// session of one detail record a second written into the detail file.
#include <functional>

#include "tests/app/data/charts/ChartFixture.h"

using namespace charttest;
using cardgen::rawBlock;
using cardgen::series;
using platform::Pen;
using platform::PS_SOLID;
using platform::RecordingContext;
using platform::RGB;

namespace {

const Pen kDetailPen = Pen::Create(PS_SOLID, 2, RGB(0, 0, 160));
constexpr uint16_t kSession = 7;
const cardgen::Moment kOnePm{2012, 3, 1, 13, 0, 0};

// Records of the session one a second from `start`; `fill` sets each record's channels.
std::vector<cardgen::DetailRecord> Records(const cardgen::Moment& start, int count,
                                           const std::function<void(int, cardgen::DetailRecord&)>& fill)
{
    std::vector<cardgen::DetailRecord> records(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        records[k].sessionId = kSession;
        records[k].time = start.plusSeconds(k);
        fill(k, records[k]);
    }
    return records;
}

// A card set of the day 2012-03-01 whose session holds these records.
cardgen::CardSet SessionSet(const std::vector<cardgen::DetailRecord>& records, uint8_t support = 0xFF,
                            uint8_t deviceType = 0x80)
{
    cardgen::CardSet set;
    set.user.device(WideDevice(deviceType));
    cardgen::DayData day = cardgen::marchDay(1, 300);
    day.fields[13] = support;
    day.blocks.push_back(rawBlock(0x81, 2, {0, 60, 17, 120}));
    day.blocks.push_back(series(0x82, {{60, 35, 30}}));
    day.blocks.push_back(series(0x86, {{60, 24, 30}}));
    set.user.day(day);
    cardgen::IndexSession session;
    session.id = kSession;
    session.start = records.empty() ? kOnePm : records.front().time;
    session.end = static_cast<uint32_t>(records.size() * 256);
    set.index.emplace().add(session);
    set.detail.emplace().add(records);
    return set;
}

int MoveCount(const QStringList& calls)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const QString& call) { return call.startsWith(QStringLiteral("MoveTo")); }));
}

class DetailChartsTest : public ChartSourceTest
{
protected:
    // Two minutes of records from 00:29, SpO2 93, opened and drawn in the twelve-hour window.
    void OpenTheSpO2NightPastMidnight()
    {
        const cardgen::Moment half12{2012, 3, 2, 0, 29, 0};
        OpenAtDay(SessionSet(Records(half12, 120, [](int, cardgen::DetailRecord& record) { record.channel16(204, 93); }),
                             0xFF, 0xF2));
        m_source->SetTimeWindow(12, 1);
    }
};

TEST_F(DetailChartsTest, EachDetailBandDrawsItsFieldOnItsScaleWithCaptionsForWideDevices)
{
    struct Case
    {
        const char* name;
        bool (CDataIOShell::*draw)(platform::DrawContext*, int, int, int, int, int, int, int, bool);
        size_t field;
        uint16_t value;
        int row;     // of the value in the band 100 .. 250
        int dipRow;  // of a third of the value, kept inside the band
        QString screenValue;
    };
    const Case cases[] = {
        {"SpO2", &CDataIOShell::DrawSpO2Chart, 204, 95, 115, 250, "TextOut(682,60,\"text of SpO2:\")"},
        {"tidal volume", &CDataIOShell::DrawTidalVolumeChart, 198, 500, 212, 237,
         "TextOut(682,60,\"text of SetTidalVolume: \")"},
        {"respiratory rate", &CDataIOShell::DrawRespRateChart, 208, 15, 212, 237,
         "TextOut(682,60,\"text of StatisRespiratoryRate: \")"},
        {"pulse rate", &CDataIOShell::DrawPulseRateChart, 206, 60, 220, 250,
         "TextOut(682,60,\"text of SetPulseRate: \")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 minutes from 13:00; the value dips to a third of itself for one record a minute.
        OpenAtDay(SessionSet(Records(kOnePm, 1800, [&](int k, cardgen::DetailRecord& record) {
            record.channel16(c.field, k % 60 == 30 ? c.value / 3 : c.value);
        })));
        m_source->SetTimeWindow(1, 1);
        for (const bool print : {false, true}) {
            RecordingContext dc(1024, 768, print);
            EXPECT_TRUE((m_source.get()->*c.draw)(&dc, 200, 90, 600, 170, 100, 150, 244, print));
            const QStringList curve = CurveCalls(dc, kDetailPen);
            // 1800 records in the window: groups of 2, the lower and the higher value of each drawn in
            // file order; 30 minutes of one hour reach x = 500.
            ASSERT_FALSE(curve.isEmpty());
            EXPECT_EQ(curve.first(), QStringLiteral("MoveTo(200,%1)").arg(c.row));
            EXPECT_EQ(MoveCount(curve), 1);
            EXPECT_LE(curve.size(), 1800);
            EXPECT_TRUE(curve.last().startsWith(QStringLiteral("LineTo(499,")));
            // The dip of record 30 (13:00:30) at x = 205.
            EXPECT_TRUE(curve.contains(QStringLiteral("LineTo(205,%1)").arg(c.dipRow)));
            const QStringList texts = dc.calls(QStringLiteral("TextOut"));
            EXPECT_EQ(texts.contains(c.screenValue), !print);
            // The hour labels: 27 above the band on paper, 23 on the screen (clear of the captions' descent).
            EXPECT_TRUE(texts.contains(QStringLiteral("TextOut(200,%1,\"13:00\")").arg(print ? 73 : 77)));
        }
    }
}

TEST_F(DetailChartsTest, OtherSessionsAndZeroValuesAreLeftOutAndAHoleBreaksTheCurve)
{
    auto records = Records(kOnePm, 2000, [](int k, cardgen::DetailRecord& record) {
        record.channel16(204, k % 2 ? 97 : 91);
        if (k % 100 == 50)
            record.sessionId = 9;  // a record of another session: never drawn
        if (k % 100 == 70)
            record.channel16(204, 0);
    });
    // A hole of ten seconds after record 1000.
    for (size_t k = 1000; k < records.size(); ++k)
        records[k].time = kOnePm.plusSeconds(static_cast<int64_t>(k) + 10);
    OpenAtDay(SessionSet(records));
    m_source->SetTimeWindow(1, 1);
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawSpO2Chart(&dc, 200, 90, 600, 170, 100, 250, 244, false));
    const QStringList curve = CurveCalls(dc, kDetailPen);
    // The curve starts once and starts again at the first group after the hole (13:16:50, x = 368): both of
    // its points lie more than two group lengths after the group before the hole, so the first stands
    // alone (and draws nothing) and the line goes on from the second.
    EXPECT_EQ(curve.filter(QStringLiteral("MoveTo")), QStringList({"MoveTo(200,145)", "MoveTo(368,115)"}));
    // Values 91 and 97 only: rows 100 + 9 * 250 / 50 and 100 + 3 * 250 / 50.
    for (const QString& call : curve)
        EXPECT_TRUE(call.endsWith(QStringLiteral(",145)")) || call.endsWith(QStringLiteral(",115)"))) << call.toStdString();
    // Groups of 2 over 1999 records: at most two points a group.
    EXPECT_LE(curve.size(), 2 * (1999 / 2 + 1));
    EXPECT_GE(curve.size(), 1900);
}

TEST_F(DetailChartsTest, NothingIsDrawnWithoutASessionOrWithATooShortDetailFile)
{
    cardgen::CardSet set = SessionSet(Records(kOnePm, 600, [](int, cardgen::DetailRecord& record) {
        record.channel16(204, 95);
    }));
    set.detail->cutTail(256 * 10);
    OpenAtDay(set);
    m_source->SetTimeWindow(1, 1);
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawSpO2Chart(&dc, 200, 90, 600, 170, 100, 150, 244, false));
    EXPECT_TRUE(CurveCalls(dc, kDetailPen).isEmpty());
    EXPECT_FALSE(dc.calls(QStringLiteral("TextOut")).isEmpty()) << "the frame is still drawn";
}

TEST_F(DetailChartsTest, CursorReadoutOfTimePressureSnoreLeakAndDetailValues)
{
    auto records = Records(kOnePm, 120, [](int k, cardgen::DetailRecord& record) {
        record.channel16(204, 90 + k % 10);
        record.channel16(198, static_cast<uint16_t>(400 + k));
        record.channel16(208, 14);
        record.channel16(206, k == 12 ? 0xFFFF : 61);
    });
    // No records from 13:01:00 to 13:01:59, then a minute more.
    for (size_t k = 60; k < records.size(); ++k)
        records[k].time = kOnePm.plusSeconds(static_cast<int64_t>(k) + 60);
    OpenAtDay(SessionSet(records, 7, 0xF2));
    m_source->SetTimeWindow(1, 2);
    RecordingContext dc;
    m_source->DrawPressureChart(&dc, 200, 100, 600, 200, 0, 0, 244, false);

    struct Case
    {
        int x;
        int channel;
        std::array<QString, 8> readout;  // pressure, leak, snore, time, SpO2, tidal volume, resp. rate, pulse
    };
    // The window is 13:00 to 15:00 over 600 pixels: 5 pixels a minute, 12 seconds a pixel.
    const Case cases[] = {
        // Left of the plot: the window's start with minute 00 (the moment lies before the first record).
        {100, 1, {"0", "", "", "13:00", "", "", "", ""}},
        // On the session's first record: no detail values.
        {200, 3, {"0", "24", "", "13:00", "", "", "", ""}},
        // 13:00:12: record 12, whose pulse is missing; the bilevel pressure pair 8.5/12.
        {201, 1, {"8.5/12", "24", "", "13:00", "92", "412", "14", ""}},
        {201, 2, {"8.5/12", "24", "35%", "13:00", "92", "412", "14", ""}},
        {201, 3, {"8.5/12", "24", "35%", "13:00", "92", "412", "14", ""}},
        // 13:01:00: the next record is a minute later, beyond the 14 seconds a two-hour window allows.
        {205, 1, {"8.5/12", "24", "35%", "13:01", "", "", "", ""}},
        // 13:02:00: record 60.
        {210, 1, {"8.5/12", "24", "35%", "13:02", "90", "460", "14", "61"}},
        // Right of the plot: the hour keeps counting, the minute reads 00.
        {900, 1, {"0", "24", "35%", "15:00", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", channel " << c.channel);
        EXPECT_TRUE(m_source->UpdateCursorReadout(c.x, 0, c.channel));
        EXPECT_EQ(Readout(), c.readout);
    }
}

TEST_F(DetailChartsTest, CursorReadoutAfterMidnightAndWithoutPressureSupport)
{
    OpenTheSpO2NightPastMidnight();
    RecordingContext dc;
    m_source->DrawSpO2Chart(&dc, 200, 90, 600, 170, 100, 150, 244, false);
    EXPECT_TRUE(m_source->UpdateCursorReadout(500, 0, 1));
    EXPECT_EQ(m_host.readout.time, QStringLiteral("00:30"));
    EXPECT_EQ(m_host.readout.spo2, QStringLiteral("93")) << "the moment lies on the next calendar day";
    EXPECT_EQ(m_host.readout.pressure, QStringLiteral("0"));

    m_source->SetTimeWindow(1, 1);
    EXPECT_TRUE(m_source->UpdateCursorReadout(200 + 600 * 10 / 60, 0, 1));
    EXPECT_EQ(m_host.readout.pressure, QStringLiteral("8.5")) << "support 0xFF shows the single value";
}

// The readouts of a caption row stand clear of the time and of their labels, however wide those are: here the
// host's texts ("text of DetailTime", "text of SpO2") are far wider than the usual room.
TEST_F(DetailChartsTest, ReadoutsOfACaptionRowKeepClearOfEachOther)
{
    OpenTheSpO2NightPastMidnight();
    RecordingContext first;
    m_source->DrawSpO2Chart(&first, 200, 90, 600, 170, 100, 150, 244, false);
    ASSERT_TRUE(m_source->UpdateCursorReadout(500, 0, 1));
    ASSERT_EQ(m_host.readout.spo2, QStringLiteral("93"));

    RecordingContext pressure;
    m_source->DrawPressureChart(&pressure, 200, 90, 600, 170, 100, 150, 244, false);
    RecordingContext spo2;
    m_source->DrawSpO2Chart(&spo2, 200, 90, 600, 170, 100, 150, 244, false);
    int readouts = 0;
    for (const RecordingContext* dc : {&pressure, &spo2})
        for (const auto& readout : dc->texts()) {
            if (!readout.text.startsWith(QStringLiteral("text of PressurehpaV")) && readout.text != QStringLiteral("93"))
                continue;
            ++readouts;
            for (const auto& other : dc->texts()) {
                if (&other != &readout && other.box.top() == readout.box.top()) {
                    EXPECT_FALSE(other.box.intersects(readout.box))
                        << readout.text.toStdString() << " and " << other.text.toStdString();
                }
            }
        }
    EXPECT_EQ(readouts, 2);
}

TEST_F(DetailChartsTest, ReadoutIsEmptiedWhenAFileOpensOrAnotherDayBecomesCurrent)
{
    cardgen::CardSet set = SessionSet(Records(kOnePm, 120, [](int, cardgen::DetailRecord& record) {
        record.channel16(204, 93);
    }));
    set.user.day(cardgen::marchDay(2, 200));
    OpenAtDay(set);
    EXPECT_FALSE(CDataIOShell(m_host).UpdateCursorReadout(300, 0, 1)) << "a source that is not open";
    m_source->SetTimeWindow(1, 1);
    RecordingContext dc;
    m_source->DrawLeakChart(&dc, 200, 100, 600, 200, 100, 200, 244, false);
    ASSERT_TRUE(m_source->UpdateCursorReadout(230, 0, 3));
    ASSERT_EQ(m_host.readout.time, QStringLiteral("13:03"));

    ASSERT_TRUE(m_source->SelectDayAtRow(1));
    dc.clear();
    m_source->DrawLeakChart(&dc, 200, 100, 600, 200, 100, 200, 244, false);
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(682,60,\"text of LeakLevelV\")")));
    EXPECT_EQ(Readout(), (std::array<QString, 8>{}));

    ASSERT_TRUE(m_source->SelectDayAtRow(0));
    ASSERT_TRUE(m_source->UpdateCursorReadout(230, 0, 1));
    ASSERT_FALSE(m_host.readout.pressure.isEmpty());
    ASSERT_TRUE(m_source->Open(UserPath()));
    EXPECT_EQ(Readout(), (std::array<QString, 8>{}));
}

}  // namespace
