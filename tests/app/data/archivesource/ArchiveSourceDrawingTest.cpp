// What the archive source draws, recorded call by call: a day-list row, the summary page, the patient block,
// the band frames, the waveform and the date header; and one night drawn into a PNG and a summary page
// printed into a PDF.
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include "ArchiveSourceFixture.h"
#include "app/data/archivesource/ArchiveDayTexts.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/QPainterContext.h"
#include "platform/draw/RecordingContext.h"

namespace archivesourcetest {
namespace {

using archivegen::ArchiveFile;
using platform::RecordingContext;

// The calls named `name` whose second argument is `y`.
QStringList CallsOnRow(const RecordingContext& dc, const QString& name, int y)
{
    // Splits each recorded call at its commas and keeps it when the second field equals y. In a
    // call such as TextOut(193,44,"...") that field is the y, and only it is compared, so commas
    // inside the drawn text don't matter.
    QStringList found;
    for (const QString& call : dc.calls(name))
        if (call.section(u',', 1, 1) == QString::number(y))
            found.append(call);
    return found;
}

// Adds a one-night setup to the archive fixture. Each test here draws into a recording or image
// context and checks the recorded calls or the pixels.
class ArchiveDrawingTest : public ArchiveSourceTest
{
protected:
    // One selected night with detail records, on a device of the given type.
    void OpenOneNight(uint8_t type)
    {
        ArchiveFile file;
        file.device->type = type;
        file.days = {NightOf(1, 420)};
        file.days[0].detail({archivegen::detailRecord(1000, 10)});
        // An ASSERT in this void helper returns only from the helper. After a failed open the
        // calling test goes on, and the selection below is skipped.
        ASSERT_TRUE(Open(file));
        m_source->SetDaySelected(0, true);
    }
};

TEST_F(ArchiveDrawingTest, DayRowOnScreenAndOnPaperForWideAndNarrowDevices)
{
    // The column layout read from the host. The next test shows that without it only the date is
    // drawn in the row.
    m_host.dayListColumns = {420, 7};
    // Each case gives the device type, whether drawing is for paper, and the expected rectangles,
    // icons and value texts. Paper gets no rectangles or icons, and the narrow type 0x01 shows six
    // texts where the wide 0x20 shows eight.
    const struct
    {
        const char* name;
        uint8_t type;
        bool printing;
        QStringList rectangles;
        QStringList icons;
        QStringList values;
    } cases[] = {
        {"wide on screen", 0x20, false,
         {"Rectangle(201,33,679,59)", "Rectangle(785,33,1227,59)"},
         {"DrawIconEx(114,44,16,16,16,16)"},
         {"TextOut(193,44,\"2012-03-01\")", "TextOut(810,43,\"4\")", "TextOut(860,43,\"10\")",
          "TextOut(920,43,\"12\")", "TextOut(985,43,\"20\")", "TextOut(1050,43,\"07:00\")",
          "TextOut(1110,43,\"0.0\")", "TextOut(1160,43,\"0.0\")"}},
        {"narrow on paper", 0x01, true,
         {},
         {},
         {"TextOut(193,44,\"2012-03-01\")", "TextOut(850,44,\"4\")", "TextOut(913,44,\"12\")",
          "TextOut(981,44,\"20\")", "TextOut(1049,44,\"07:00\")", "TextOut(1112,44,\"0.0\")"}},
        {"narrow on screen", 0x01, false,
         {"Rectangle(201,33,679,59)", "Rectangle(785,33,1227,59)"},
         {"DrawIconEx(114,44,16,16,16,16)"},
         {"TextOut(193,44,\"2012-03-01\")", "TextOut(810,43,\"4\")", "TextOut(860,43,\"12\")",
          "TextOut(925,43,\"20\")", "TextOut(990,43,\"07:00\")", "TextOut(1050,43,\"0.0\")"}},
    };
    // Each case reopens through OpenOneNight, which writes the file again and builds a new source,
    // so no state carries over between cases. Values are compared as the row-44 calls followed by
    // the row-43 calls, which is why each expected list starts with the date.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOneNight(c.type);
        // The printing flag goes both to the context and to DrawDayList.
        RecordingContext dc(1400, 800, c.printing);
        EXPECT_TRUE(m_source->DrawDayList(&dc, 200, 10, 480, 16, 24, 0, 5, true, 800, c.printing));
        EXPECT_EQ(dc.calls("Rectangle"), c.rectangles);
        EXPECT_EQ(dc.calls("DrawIconEx"), c.icons);
        // On the screen the values stand a pixel over the date's line, the first ten pixels right.
        EXPECT_EQ(CallsOnRow(dc, "TextOut", 44) + CallsOnRow(dc, "TextOut", 43), c.values);
        // The pressure bar: 200 minutes at step 8, 220 at step 10 from minute 660.
        EXPECT_EQ(dc.calls("FillRect").size(), 2u);
    }
}

TEST_F(ArchiveDrawingTest, DayListValuesNeedTheColumnLayout)
{
    // The same wide night as in the first case, but with the host's column layout left as the
    // fixture built it.
    OpenOneNight(0x20);
    RecordingContext dc;
    m_source->DrawDayList(&dc, 200, 10, 480, 16, 24, 0, 5, true, 800, false);
    // Only the date reaches row 44. The call's return value is not checked here.
    EXPECT_EQ(CallsOnRow(dc, "TextOut", 44), QStringList{"TextOut(193,44,\"2012-03-01\")"});
}

TEST_F(ArchiveDrawingTest, SummaryPageOverEveryDay)
{
    archivegen::Day first = NightOf(1, 420);
    first.apneas({{11, 0, 10}, {11, 5, 10}});
    archivegen::Day second = NightOf(2, 300);
    second.startPressure = 10;
    second.meanPressure = 0xFF;  // left out of the mean pressure with its minutes
    second.p95Pressure = 30;
    archivegen::Day unknown = NightOf(3, 0xFFFF);  // counted as a day, adds nothing to the means
    unknown.meanPressure = 40;
    ArchiveFile file;
    // The serial starts with 08, so the summary shows it reordered as BA801234, the form
    // FormatSerialNo gives in the identity tests.
    file.device->serial = "08AB1234";
    // Offset 36 holds the height text and offset 52 the weight. 70 / (1.75 x 1.75) = 22.86, which
    // is shown as 22.9 below.
    file.patientBytes = {{36, {'1', '7', '5'}}, {52, {'7', '0'}}};
    file.days = {first, second, unknown};
    ASSERT_TRUE(Open(file));
    RecordingContext dc;
    m_source->DrawStatisticsSummary(&dc, 100, 800, 500);
    // Keeps only the value column, the texts drawn at x = 786, which stand 24 pixels apart from y
    // = 480.
    QStringList values;
    for (const QString& call : dc.calls("TextOut"))
        if (call.startsWith(QLatin1String("TextOut(786,")))
            values.append(call);
    EXPECT_EQ(values, QStringList({"TextOut(786,480,\"BA801234\")", "TextOut(786,504,\"3\")",
                                   "TextOut(786,528,\"4.5\")", "TextOut(786,552,\"6\")",
                                   "TextOut(786,576,\"13.5\")", "TextOut(786,600,\"0.2\")",
                                   "TextOut(786,624,\"04:00\")"}));
    EXPECT_TRUE(dc.calls("TextOut").contains("TextOut(188,624,\"22.9\")")) << "the BMI of 175 cm and 70 kg";
    EXPECT_TRUE(dc.calls("SelectObject").contains("SelectObject(Font(\"text of SystemFont\",26,w0,e0))"));
}

TEST_F(ArchiveDrawingTest, PatientBlockOfARecordWithoutPatientShowsTheCaptionsOnly)
{
    ArchiveFile file;
    // The archive is then written without a patient name, so only captions are drawn.
    file.patientName.reset();
    ASSERT_TRUE(Open(file));
    RecordingContext dc;
    m_source->DrawPatientInfo(&dc, 10, 100);
    const QStringList texts = dc.calls("TextOut");
    // Nine captions and no values: the first at the given y of 100, the last 192 pixels lower,
    // both 70 right of the given x of 10.
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.front(), "TextOut(80,100,\"text of Name:\")");
    EXPECT_EQ(texts.back(), "TextOut(80,292,\"text of Address:\")");
}

TEST_F(ArchiveDrawingTest, OneDayReportHeaderWithItsTableForWideAndNarrowDevices)
{
    // Each case gives the device type, the report flag and the values expected in the right-hand
    // column at x = 1170. The narrow device drops the last two of the wide device's seven values,
    // and flag 2 keeps only the serial.
    const struct
    {
        uint8_t type;
        int flag;
        QStringList values;
    } cases[] = {
        {0x20, 1, {"TextOut(1170,150,\"SN-0001\")", "TextOut(1170,174,\"2012-03-01\")", "TextOut(1170,198,\"07:00\")",
                   "TextOut(1170,222,\"4\")", "TextOut(1170,246,\"10\")", "TextOut(1170,270,\"12\")",
                   "TextOut(1170,294,\"0.0\")"}},
        {0x01, 1, {"TextOut(1170,150,\"SN-0001\")", "TextOut(1170,174,\"2012-03-01\")", "TextOut(1170,198,\"07:00\")",
                   "TextOut(1170,222,\"4\")", "TextOut(1170,246,\"10\")"}},
        {0x20, 2, {"TextOut(1170,150,\"SN-0001\")"}},  // the patient block and the serial number only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        OpenOneNight(c.type);
        // The report reads the current day, so day 0 is made current after each reopen.
        ASSERT_TRUE(MakeCurrent(0));
        RecordingContext dc;
        EXPECT_TRUE(m_source->DrawDailyReport(&dc, 100, 600, 1200, 600, 0, 0, 0, 0, 0, 0, 150, c.flag));
        EXPECT_EQ(dc.calls("TextOut").filter(QLatin1String("TextOut(1170,")), c.values);
        // In every case, flag 2 included, the name is drawn once at x = 188 on the report's first
        // line, y = 150.
        EXPECT_EQ(dc.calls("TextOut").filter(QLatin1String("TextOut(188,150,\"Jane Roe\")")).size(), 1) << "the patient's name";
    }
}

TEST_F(ArchiveDrawingTest, BandFramesLabelTheHoursAboveTheirBands)
{
    OpenOneNight(0x01);
    ASSERT_TRUE(MakeCurrent(0));
    m_source->SetTimeWindow(8, 14);  // 20:00 to 10:00

    RecordingContext pressure;
    // The pressure band takes its top as the third argument, 200. The leak, apnea and snore bands
    // take theirs as the sixth, so their hour labels land at 177, 278 and 377 above tops of 200,
    // 300 and 400.
    EXPECT_TRUE(m_source->DrawPressureChart(&pressure, 100, 200, 700, 60, 0, 0, 244, false));
    QStringList labels;
    for (const QString& call : pressure.calls("TextOut"))
        if (call.contains(QLatin1String(":00\"")))
            labels.append(call);
    // The 700 pixels span 14 hours, 50 per hour. A label every two hours therefore falls 100
    // pixels apart, from x = 100 to x = 800.
    EXPECT_EQ(labels, QStringList({"TextOut(100,177,\"20:00\")", "TextOut(200,177,\"22:00\")",
                                   "TextOut(300,177,\"00:00\")", "TextOut(400,177,\"02:00\")",
                                   "TextOut(500,177,\"04:00\")", "TextOut(600,177,\"06:00\")",
                                   "TextOut(700,177,\"08:00\")", "TextOut(800,177,\"10:00\")"}));
    // With true, each recorded call carries its pen, as in pen=Pen(PS_SOLID,1,RGB(0,0,192)), so
    // calls can be filtered by line style or colour. Thirteen dotted lines is the same count the
    // snore band's bare grid draws below.
    EXPECT_EQ(pressure.calls("LineTo", true).filter(QLatin1String("PS_DOT")).size(), 13);

    RecordingContext leak;
    m_source->DrawLeakChart(&leak, 100, 0, 700, 0, 300, 50, 244, false);
    EXPECT_EQ(leak.calls("TextOut").filter(QLatin1String(":00\"")).front(), "TextOut(100,278,\"20:00\")");
    EXPECT_TRUE(leak.calls("TextOut").contains("TextOut(782,260,\"text of LeakLevelV\")"));

    RecordingContext apnea;
    m_source->DrawApneaChart(&apnea, 100, 0, 700, 0, 400, 50, 244, false);
    EXPECT_EQ(apnea.calls("TextOut").filter(QLatin1String(":00\"")).front(), "TextOut(100,377,\"20:00\")");
    // The legend strokes are drawn even without events: six hypopnea rows, two apnea rows.
    EXPECT_EQ(apnea.calls("LineTo", true).filter(QLatin1String("RGB(192,192,0)")).size(), 6);
    EXPECT_EQ(apnea.calls("LineTo", true).filter(QLatin1String("RGB(192,0,192)")).size(), 2);

    // A narrow device's snore band is its grid alone.
    RecordingContext snore;
    m_source->DrawSnoreChart(&snore, 100, 0, 700, 0, 500, 50, 244, false);
    // Not even the hour labels the other bands draw appear here.
    EXPECT_TRUE(snore.calls("TextOut").isEmpty());
    EXPECT_EQ(snore.calls("LineTo").size(), 13);

    // The band's rectangle is the day's plot: a band at x = 0 reads out like any other.
    m_source->DrawPressureChart(&pressure, 0, 200, 700, 60, 0, 0, 244, false);
    // The readout uses the band just drawn at x = 0. x = 50 is one hour in, 21:00, which is minute
    // 540 counting from noon (minute 660 is 23:00). That is before therapy starts, so the leak
    // reads 0.
    EXPECT_TRUE(m_source->UpdateCursorReadout(50, 0, 3));
    EXPECT_EQ(m_host.readout.time, "21:00");
    EXPECT_EQ(m_host.readout.leak, "0");
    // x = 350 is seven hours in, 03:00, which is minute 900. The runs hold 8 half units for
    // minutes 660 to 859 and 10 from minute 860 on, so the pressure reads 10 / 2 = 5.
    EXPECT_TRUE(m_source->UpdateCursorReadout(350, 0, 1));
    EXPECT_EQ(m_host.readout.time, "03:00");
    EXPECT_EQ(m_host.readout.pressure, "5") << "minute 900: step 10";
}

TEST_F(ArchiveDrawingTest, WaveformDrawsPausesAndMinutesPastTheRecordsFlat)
{
    ArchiveFile file;
    archivegen::Day night;
    night.usage = 3;
    // Minutes 0-1 a pause, 2-3 therapy, 4 a pause, 5 therapy: therapy minutes 0, 1 and 2.
    night.runs({{0, 2}, {8, 2}, {0, 1}, {8, 1}});
    std::vector<archivegen::Detail> records;
    // Sixty records a minute, alternating 1000 and 1100, so every odd second reaches the top of
    // the range.
    for (int second = 0; second < 150; ++second)  // two and a half therapy minutes
        records.push_back(archivegen::detailRecord(second % 2 ? 1100 : 1000, 20));
    night.detail(records);
    file.days = {night};
    ASSERT_TRUE(Open(file));
    ASSERT_TRUE(MakeCurrent(0));
    // Six minutes: the run lengths 2 + 2 + 1 + 1, pauses included.
    ASSERT_EQ(m_source->CalcDayMinutes(), 6);

    const int base = 200;  // y + cy / 2
    RecordingContext dc;
    // Starts at minute 1 across 2400 pixels. With four minutes in view each minute gets 600
    // pixels, so the pause of minute 1 is one flat stroke to x = 600.
    EXPECT_TRUE(m_source->DrawWaveform(1, &dc, 0, 100, 2400, 200));
    const QStringList flow = dc.calls("LineTo", true).filter(QLatin1String("RGB(0,0,192)"));
    ASSERT_EQ(dc.calls("MoveTo").front(), QString("MoveTo(0,%1)").arg(base));
    EXPECT_EQ(flow.front().section(u' ', 0, 0), QString("LineTo(600,%1)").arg(base)) << "minute 1 is a pause";
    // One flat stroke for minute 1, then 1200 strokes for therapy minutes 0 and 1 across minutes 2
    // and 3. Two more follow, the last ending on the base line at x = 2400.
    EXPECT_EQ(flow.size(), 1 + 1200 + 2);
    // 1100 lies at the top of the range 1000 to 1100 (101 values).
    EXPECT_TRUE(flow.contains(QString("LineTo(610,101) pen=Pen(PS_SOLID,1,RGB(0,0,192))")));
    EXPECT_EQ(flow.back().section(u' ', 0, 0), QString("LineTo(2400,%1)").arg(base)) << "minute 4 is a pause";
    // The snore samples of a wide device, 300 a minute, on their own base line.
    EXPECT_EQ(dc.calls("LineTo", true).filter(QLatin1String("RGB(0,192,192)")).size(), 1 + 600 + 2);

    // From minute 4: a pause, therapy minute 2 with only 30 of its records, then nothing past the day's end.
    RecordingContext partial;
    // From minute 4 the pause fills x 0 to 600. Minute 5 holds therapy minute 2, which has only
    // records 120 to 149. The day's six minutes end there, so minutes 6 and 7 draw nothing.
    m_source->DrawWaveform(4, &partial, 0, 100, 2400, 200);
    const QStringList tail = partial.calls("LineTo", true).filter(QLatin1String("RGB(0,0,192)"));
    EXPECT_EQ(tail.size(), 1 + 600);
    // Its 600 strokes reach x = 1199, one pixel short of where minute 6 would begin at 1200.
    EXPECT_EQ(tail.back().section(u' ', 0, 0), QString("LineTo(1199,%1)").arg(base));
}

TEST_F(ArchiveDrawingTest, TheWeekdayComesFromTheDateUnderAnyLocale)
{
    // Saved so the default locale can be restored once the weekday checks are done.
    const QLocale previous;
    // German is made the default to show that the weekday does not follow the locale: the host's
    // Thursday text still comes out.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenOneNight(0x20);
    ASSERT_TRUE(MakeCurrent(0));
    RecordingContext dc;
    m_source->DrawDateHeader(&dc);
    // The date and its weekday are wider than the date box: the weekday ends the caption's line.
    EXPECT_EQ(dc.calls("TextOut"), QStringList({"TextOut(10,120,\"text of Date\")", "TextOut(10,140,\"2012-03-01\")",
                                                "TextOut(155,120,\"text of Thursday\")"}));
    // 2012-03-04 was a Sunday and 2012-03-05 a Monday. Two spaces separate the date from the
    // weekday.
    EXPECT_EQ(ArchiveDayTexts::DateText(archivegen::packedDate(2012, 3, 4), true, m_host), "2012-03-04  text of Sunday");
    EXPECT_EQ(ArchiveDayTexts::DateText(archivegen::packedDate(2012, 3, 5), true, m_host), "2012-03-05  text of Monday");
    // A day of 0 gives the literal Today instead of a date.
    EXPECT_EQ(ArchiveDayTexts::DateText(archivegen::packedDate(2012, 3, 0), true, m_host), "Today");
    QLocale::setDefault(previous);

    // Without a current day there is no date to show.
    m_source->SelectDayAtRow(5);
    // Row 5 holds no day in this one-night archive, so the selection above leaves no day current.
    RecordingContext none;
    m_source->DrawDateHeader(&none);
    // No call at all is recorded, not even the caption.
    EXPECT_TRUE(none.calls().isEmpty());
}

TEST_F(ArchiveDrawingTest, ANightDrawnIntoAPictureAndASummaryPagePrinted)
{
    ArchiveFile file;
    file.device->serial = "08AB1234";
    file.days = {NightOf(1, 420), NightOf(2, 400)};
    file.days[0].apneas({{11, 30, 20}, {12, 0, 30}}).hypopneas({{13, 0, 20}});
    ASSERT_TRUE(Open(file));
    ASSERT_TRUE(MakeCurrent(0));
    int start = 0;
    int length = 0;
    // Start and length come in minutes and are turned into whole hours by integer division; for
    // example, a start of 660 gives hour 11.
    m_source->GetUsageTimeRange(&start, &length);
    m_source->SetTimeWindow(start / 60, length / 60);

    // A 1024 x 768 raster. The four bands share x = 200 and a width of 780, with tops at 100, 260,
    // 400 and 540.
    platform::ImageContext dc(1024, 768);
    m_source->DrawPressureChart(&dc, 200, 100, 780, 80, 0, 0, 244, false);
    m_source->DrawLeakChart(&dc, 200, 0, 780, 0, 260, 60, 244, false);
    m_source->DrawSnoreChart(&dc, 200, 0, 780, 0, 400, 60, 244, false);
    m_source->DrawApneaChart(&dc, 200, 0, 780, 0, 540, 60, 244, false);
    m_source->DrawDateHeader(&dc);
    const QString png = QString::fromStdString((Folder() / "night.png").string());
    // Saved and loaded back, so the check reads the PNG file rather than the image held in memory.
    ASSERT_TRUE(dc.image().save(png, "PNG"));
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    int curvePixels = 0;
    // Counts pixels in the curve colour RGB(0,0,192) between x = 200 and x = 980, the span of the
    // bands.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 200; x < 981; ++x)
            curvePixels += picture.pixelColor(x, y) == QColor(0, 0, 192) ? 1 : 0;
    EXPECT_GT(curvePixels, 500) << "the pressure, leak and snore curves";

    const QString pdf = QString::fromStdString((Folder() / "summary.pdf").string());
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        platform::QPainterContext page(painter, true);
        // Anisotropic mapping stretches a logical page of 1444 x 2000 over the writer's full pixel
        // size at 300 dpi, so the list's coordinates don't depend on the paper size.
        page.SetMapMode(platform::MM_ANISOTROPIC);
        page.SetWindowExt(1444, 2000);
        page.SetViewportExt(page.GetDeviceCaps(platform::HORZRES), page.GetDeviceCaps(platform::VERTRES));
        EXPECT_TRUE(m_source->DrawDayList(&page, 200, 700, 600, 16, 24, 0, 2, true, 900, true));
    }
    EXPECT_GT(std::filesystem::file_size(Folder() / "summary.pdf"), 1000u);
    QProcess process;
    // pdftotext must be on the path. -layout keeps the columns in place, and - sends the text to
    // standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The formatted serial, both nights' dates, and their usage: 420 minutes as 07:00 and 400
    // minutes as 06:40.
    for (const char* expected : {"BA801234", "2012-03-01", "2012-03-02", "07:00", "06:40"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " in\n" << text.toStdString();
}

}  // namespace
}  // namespace archivesourcetest
