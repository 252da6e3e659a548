// The printed report blocks: patient block, one-day report and statistics summary through the recording
// context, and one report page printed to PDF.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include "platform/draw/QPainterContext.h"
#include "tests/app/data/charts/ChartFixture.h"

using namespace charttest;
using cardgen::rawBlock;
using platform::RecordingContext;

namespace {

// Fields of the one patient shared by these tests. The note is 50 characters long, but the patient
// block is expected to print only its first 40 (the last check in the BMI loop).
cardgen::PatientFields Patient(const std::string& height = "175", const std::string& weight = "70")
{
    cardgen::PatientFields patient;
    patient.name = "Ann Example";
    patient.height = height;
    patient.weight = weight;
    patient.note = std::string(50, 'n');
    return patient;
}

// An auto-titrating device of the wide kind, a day of 425 minutes with six events and a session whose
// settings are the auto mode from 6 to 15 cmH2O.
cardgen::CardSet AutoDaySet(uint8_t deviceType = 0x80)
{
    // The default device type 0x80 gives the wide report rows. The narrow-device test passes 0x00
    // and gets only the first five rows.
    cardgen::CardSet set;
    cardgen::DeviceFields device = WideDevice(deviceType);
    device.modelWord = 2 << 12;
    set.user.device(device).patient(Patient());
    cardgen::DayData day = cardgen::marchDay(1, 425);
    // These three fields come out in the daily report as half units: 17 shows as initial 8.5, 20
    // as mean 10 and 26 as P95 13.
    day.fields[5] = 17;
    day.fields[6] = 20;
    day.fields[7] = 26;
    // Pressure-and-minutes pairs: 600 minutes without pressure, then 200 and 225 minutes with
    // pressure. Those 425 minutes match the day length and the 07:05 of use shown in the report.
    day.blocks.push_back(rawBlock(0x81, 2, {0, 255, 0, 255, 0, 90, 20, 200, 22, 225}));
    // Four triplets here and two in the next block make the six events. Six events over 425
    // minutes is about 0.85 per hour, which is printed as AHI 0.8.
    day.blocks.push_back(rawBlock(0x83, 3, {11, 0, 10, 11, 30, 10, 12, 0, 10, 13, 0, 10}));
    day.blocks.push_back(rawBlock(0x84, 3, {14, 0, 10, 15, 0, 10}));
    set.user.day(day);
    cardgen::IndexSession session;
    session.id = 3;
    session.start = {2012, 3, 1, 22, 0, 0};
    // Half units again: 12 prints as 6.0 and 30 as 15.0 in the settings lines.
    session.settings[1] = 12;
    session.settings[12] = 30;
    session.settings[13] = 0x10;
    set.index.emplace().add(session);
    return set;
}

// Keeps the TextOut calls that start at any of the given x values, in drawing order rather than in
// the order of xs. The comma after the number stops x 87 from also matching 870.
QStringList TextsAt(const RecordingContext& dc, std::initializer_list<int> xs)
{
    QStringList texts;
    for (const QString& call : dc.calls(QStringLiteral("TextOut")))
        for (const int x : xs)
            if (call.startsWith(QStringLiteral("TextOut(%1,").arg(x)))
                texts.append(call);
    return texts;
}

class ReportPagesTest : public ChartSourceTest
{
};

TEST_F(ReportPagesTest, PatientBlockWithBmiInSixtyFourBits)
{
    struct Case
    {
        std::string height;
        std::string weight;
        QString bmi;
    };
    const Case cases[] = {
        {"175", "70", "22.9"},  // 2285 hundredths, rounded up to the next tenth
        {"0", "70", "-"},
        {"", "70", "-"},
        {"20", "200", "-"},       // 50000 hundredths: beyond any real BMI
        {"46341", "3000", "-"},   // the height's square is beyond 32 bits
        {"100", "3000000", "-"},  // so is the weight in hundredths
    };
    // Each case opens a fresh card set, so no BMI text carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height + " cm, " + c.weight + " kg");
        cardgen::CardSet set;
        set.user.patient(Patient(c.height, c.weight)).day(cardgen::marchDay(1, 300));
        ASSERT_TRUE(Open(set));
        RecordingContext dc;
        m_source->DrawPatientInfo(&dc, 200, 100);
        // Passing true keeps the font and alignment details after each call, which the checks on
        // the first text look for. The plain list used further down lacks them, so it can be
        // compared exactly.
        const QStringList texts = dc.calls(QStringLiteral("TextOut"), true);
        // Nine labels are right-aligned at x + 70 and nine values sit at x + 88, rows 24 apart
        // from y. So value index 6 (call 15) is the BMI row at 100 + 6 × 24 = 244.
        ASSERT_EQ(texts.size(), 18);
        EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("TextOut(270,100,\"text of Name:\") font=")));
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("align=TA_RIGHT")));
        EXPECT_TRUE(texts.at(9).startsWith(QStringLiteral("TextOut(288,100,\"Ann Example\")")));
        EXPECT_EQ(dc.calls(QStringLiteral("TextOut")).at(15), QStringLiteral("TextOut(288,244,\"%1\")").arg(c.bmi));
        EXPECT_EQ(dc.calls(QStringLiteral("TextOut")).at(16), QStringLiteral("TextOut(288,268,\"%1\")").arg(QString(40, u'n')));
    }

    cardgen::CardSet nameless;
    cardgen::PatientFields patient = Patient();
    patient.name.clear();
    nameless.user.patient(patient).day(cardgen::marchDay(1, 300));
    ASSERT_TRUE(Open(nameless));
    RecordingContext dc;
    m_source->DrawPatientInfo(&dc, 200, 100);
    // With a blank name no value is drawn at all, not just the name.
    EXPECT_EQ(dc.calls(QStringLiteral("TextOut")).size(), 9) << "labels only";
}

TEST_F(ReportPagesTest, SerialNumberAndDateTexts)
{
    CDataIOShell source(m_host);
    // A nine-character serial and one ending in a byte above 127 get their first four characters
    // reordered. The three-character serial and "1208A" come back unchanged. The byte 0xE9 is read
    // as Latin-1 é.
    EXPECT_EQ(source.FormatSerialNo("0812A3456"), QStringLiteral("2180A3456"));
    EXPECT_EQ(source.FormatSerialNo("081"), QStringLiteral("081"));
    EXPECT_EQ(source.FormatSerialNo("1208A"), QStringLiteral("1208A"));
    EXPECT_EQ(source.FormatSerialNo("0812\xE9"), QStringLiteral("2180\u00E9"));
    EXPECT_EQ(source.FormatDate(2012, 3, 5), QStringLiteral("2012-03-05"));
    // Month 13 gives an empty text, not a date.
    EXPECT_EQ(source.FormatDate(2012, 13, 5), QString());
}

TEST_F(ReportPagesTest, DailyReportOfAnAutoDayWithItsSettingsLines)
{
    OpenAtDay(AutoDaySet());
    RecordingContext dc(1444, 2000, true);
    // The plot rectangle comes first; the last two arguments are the text top (500) and the flag.
    // Label and value rows start at 500 and step by 24.
    EXPECT_TRUE(m_source->DrawDailyReport(&dc, 0, 100, 1000, 400, 0, 0, 0, 0, 0, 0, 500, 1));
    EXPECT_EQ(dc.calls(QStringLiteral("SelectObject")).first(),
              QStringLiteral("SelectObject(Font(\"text of SystemFont\",26,w0,e0))"));
    EXPECT_EQ(TextsAt(dc, {847, 870}), QStringList({
                                            "TextOut(847,500,\"text of SerialNo:\")",
                                            "TextOut(870,500,\"2180A3456\")",
                                            "TextOut(847,524,\"text of Date:\")",
                                            "TextOut(870,524,\"2012-03-01\")",
                                            "TextOut(847,548,\"text of ShowCommp text of ShowCTime:\")",
                                            "TextOut(870,548,\"07:05\")",
                                            "TextOut(847,572,\"text of ShowInit text of UnKnowUnit:\")",
                                            "TextOut(870,572,\"8.5\")",
                                            "TextOut(847,596,\"text of ShowMean text of UnKnowUnit:\")",
                                            "TextOut(870,596,\"10\")",
                                            "TextOut(847,620,\"text of ShowP95 text of UnKnowUnit:\")",
                                            "TextOut(870,620,\"13\")",
                                            "TextOut(847,644,\"text of AHI:\")",
                                            "TextOut(870,644,\"0.8\")",
                                            "TextOut(847,668,\"text of SetMode:\")",
                                            "TextOut(870,668,\"text of SetAutoMode\")",
                                            "TextOut(847,692,\"text of SetTREATP text of UnKnowUnit:\")",
                                            "TextOut(870,692,\"6.0\")",
                                            "TextOut(847,716,\"text of SetMAXAPAP text of UnKnowUnit:\")",
                                            "TextOut(870,716,\"15.0\")",
                                        }));
    // The patient block heads the report at the text top.
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(88,500,\"Ann Example\")")));
}

TEST_F(ReportPagesTest, DailyReportRowsOfANarrowDeviceAndTheFlagsAndStates)
{
    // Device type 0x00 drops the P95, AHI, mode and pressure-setting rows, leaving five
    // label/value pairs.
    OpenAtDay(AutoDaySet(0x00));
    RecordingContext dc;
    EXPECT_TRUE(m_source->DrawDailyReport(&dc, 0, 100, 1000, 400, 0, 0, 0, 0, 0, 0, 500, 1));
    const QStringList rows = TextsAt(dc, {847, 870});
    ASSERT_EQ(rows.size(), 10) << "serial, date, use, initial and mean pressure";
    EXPECT_EQ(rows.last(), QStringLiteral("TextOut(870,596,\"10\")"));

    // Flag 0 stores the plot rectangle and draws nothing.
    RecordingContext quiet;
    EXPECT_TRUE(m_source->DrawDailyReport(&quiet, 300, 100, 600, 400, 0, 0, 0, 0, 0, 0, 500, 0));
    EXPECT_TRUE(quiet.calls(QStringLiteral("TextOut")).isEmpty());
    // The readout below uses the rectangle stored by the flag-0 call above, so these calls must
    // stay in this order.
    m_source->SetTimeWindow(1, 2);
    EXPECT_TRUE(m_source->UpdateCursorReadout(450, 0, 1));
    EXPECT_EQ(m_host.readout.time, QStringLiteral("13:30"));

    // A flag other than 1: the patient block without the day's rows.
    RecordingContext patientOnly;
    EXPECT_TRUE(m_source->DrawDailyReport(&patientOnly, 0, 100, 1000, 400, 0, 0, 0, 0, 0, 0, 500, 2));
    // Eighteen texts are the nine labels and nine values of the patient block, as in the BMI test.
    EXPECT_EQ(patientOnly.calls(QStringLiteral("TextOut")).size(), 18);

    CDataIOShell closed(m_host);
    // A source with nothing open refuses the report.
    EXPECT_FALSE(closed.DrawDailyReport(&dc, 0, 100, 1000, 400, 0, 0, 0, 0, 0, 0, 500, 1));
    // Opening without choosing a day leaves no current day, so the report is refused and no day
    // rows are drawn.
    ASSERT_TRUE(Open(AutoDaySet()));
    RecordingContext noDay;
    EXPECT_FALSE(m_source->DrawDailyReport(&noDay, 0, 100, 1000, 400, 0, 0, 0, 0, 0, 0, 500, 1));
    EXPECT_TRUE(TextsAt(noDay, {847, 870}).isEmpty());
}

TEST_F(ReportPagesTest, StatisticsSummaryOverEveryDayOfTheList)
{
    cardgen::CardSet set;
    set.user.device(WideDevice());
    // Day 2 has 0xFFFF minutes. It still counts among the three days, but its minutes, pressure
    // and events are left out of the sums worked out below.
    for (const auto& [date, minutes, initial] : {std::tuple{1, 400, 20}, {2, 0xFFFF, 30}, {3, 500, 21}}) {
        cardgen::DayData day = cardgen::marchDay(date, static_cast<uint16_t>(minutes));
        day.fields[5] = static_cast<uint8_t>(initial);
        day.fields[6] = 0xFF;
        // Three events per day; only days 1 and 3 count, giving six events over 15 hours, which is
        // 0.4 per hour.
        day.blocks.push_back(rawBlock(0x83, 3, {1, 0, 10, 2, 0, 10, 3, 0, 10}));
        set.user.day(day);
    }
    ASSERT_TRUE(Open(set));
    RecordingContext dc;
    // The left edge is 100, so the patient labels fall at 170 and the summary rows start at 480,
    // 24 apart.
    m_source->DrawStatisticsSummary(&dc, 100, 800, 500);
    // Initial pressure (400 x 20 + 500 x 21 + 450) / 900 = 21 half units; six events in 900 minutes;
    // mean use (1 + 900) / 3 = 300 minutes.
    EXPECT_EQ(TextsAt(dc, {765, 786}), QStringList({
                                           "TextOut(765,480,\"text of SerialNo:\")",
                                           "TextOut(765,504,\"text of MedDays:\")",
                                           "TextOut(765,528,\"text of AvgInit text of UnKnowUnit:\")",
                                           "TextOut(765,552,\"text of AvgMean text of UnKnowUnit:\")",
                                           "TextOut(765,576,\"text of AvgP95 text of UnKnowUnit:\")",
                                           "TextOut(765,600,\"text of AvgAHI:\")",
                                           "TextOut(765,624,\"text of AvgCompl text of ShowCTime:\")",
                                           "TextOut(786,480,\"2180A3456\")",
                                           "TextOut(786,504,\"3\")",
                                           "TextOut(786,528,\"10.5\")",
                                           "TextOut(786,552,\"0\")",
                                           "TextOut(786,576,\"0\")",
                                           "TextOut(786,600,\"0.4\")",
                                           "TextOut(786,624,\"05:00\")",
                                       }));
    EXPECT_TRUE(dc.calls(QStringLiteral("TextOut")).contains(QStringLiteral("TextOut(170,480,\"text of Name:\")")));

    cardgen::CardSet empty;
    empty.user.dayList();
    ASSERT_TRUE(Open(empty));
    RecordingContext none;
    m_source->DrawStatisticsSummary(&none, 100, 800, 500);
    // With an empty day list only the day count is printed, as 0; no other value is drawn at x
    // 786.
    EXPECT_EQ(TextsAt(none, {786}), QStringList({"TextOut(786,504,\"0\")"}));
}

TEST_F(ReportPagesTest, OneDayReportPrintedOnAPdfPage)
{
    OpenAtDay(AutoDaySet());
    const QString pdf = QString::fromStdString((Folder() / "report.pdf").string());
    {
        // The writer and painter end with this block, which finishes the PDF before pdftotext
        // reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        platform::QPainterContext dc(painter, true);
        const int width = dc.GetDeviceCaps(platform::HORZRES);
        const int height = dc.GetDeviceCaps(platform::VERTRES);
        dc.SetMapMode(platform::MM_ANISOTROPIC);
        // The logical page is 1444 units wide, and its height follows the page's aspect ratio. For
        // A4 at 300 dpi (about 2480 by 3508 pixels) that gives 1444 × 3508 / 2480 = 2042.
        // Multiplying before dividing keeps the integer result exact.
        dc.SetWindowExt(1444, 1444 * height / width);
        dc.SetViewportExt(width, height);
        EXPECT_TRUE(m_source->DrawDailyReport(&dc, 100, 600, 1200, 600, 0, 0, 0, 0, 0, 0, 150, 1));
    }
    QProcess process;
    // Needs pdftotext on the path. The "-" argument sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // "22.9" comes from the patient block's BMI; the other texts come from the day's label and
    // value rows.
    for (const char* expected : {"Ann Example", "22.9", "2180A3456", "2012-03-01", "07:05", "8.5", "15.0"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " in\n" << text.toStdString();
}

}  // namespace
