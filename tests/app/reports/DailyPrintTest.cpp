// The daily report's print job on a recording page sink: the section choice, the page plan on the paper, the
// pages of each kind with their title and footer, the chart rectangles by orientation, and a real card set.
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/dialogs/CDetailPrintSelectDlg.h"
#include "app/reports/ReportTexts.h"
#include "app/reports/printing/PageFrame.h"
#include "app/reports/printing/PrintJob.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/printing/RecordingPageSink.h"
#include "tests/app/data/source/CardSourceFixture.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QCheckBox>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace reportstest;

namespace {

// A printable area whose logical page is 1364 x `logicalHeight`.
platform::RecordingPageSink PaperOf(int logicalHeight, bool landscape = false)
{
    // Doubling both sides keeps the portrait sink's proportions at twice the device size.
    return landscape ? platform::RecordingPageSink(2 * 1364, 2 * logicalHeight)
                     : platform::RecordingPageSink(1364, logicalHeight);
}

// Records what the job asked the drawing callbacks to draw: the first day of each list page, and
// each chart page's kind with the rectangles it was given.
struct PrintedPages
{
    std::vector<int> listFirstDays;
    std::vector<std::pair<int, std::vector<platform::RECT>>> charts;
};

// The callbacks hold `printed` by reference, so it must outlive the job. `sections` is copied into
// the chooser, which always accepts. The tests that pass the default empty list run as a preview
// and still get a full plan, while CancelledOrEmptySectionChoicePrintsNothing shows an empty
// choice stopping a print.
DailyPrintParts RecordingParts(PrintedPages& printed, std::vector<int> sections = {})
{
    DailyPrintParts parts;
    // Only the first day is recorded; the third argument is ignored.
    parts.drawDayList = [&printed](platform::DrawContext&, int firstDay, int) { printed.listFirstDays.push_back(firstDay); };
    parts.drawCharts = [&printed](platform::DrawContext&, int kind, std::span<const platform::RECT> rects) {
        printed.charts.emplace_back(kind, std::vector<platform::RECT>(rects.begin(), rects.end()));
    };
    parts.chooseSections = [sections](std::vector<int>& chosen) {
        chosen = sections;
        return true;
    };
    return parts;
}

// Collects every "Page: " text on pages 1 to pageCount with the y it was drawn at, for example
// "Page: 1 / 5@1518", so that tests check both the numbering and the footer's height.
QStringList Footers(const platform::RecordingPageSink& sink)
{
    QStringList footers;
    for (int page = 1; page <= sink.pageCount(); ++page)
        for (const DrawnText& text : DrawnTexts(sink.pageCalls(page, QStringLiteral("TextOut"))))
            if (text.text.startsWith(QStringLiteral("Page: ")))
                footers << text.text + u'@' + QString::number(text.y);
    return footers;
}

// The preview flag is set before PreparePrinting so that the preparation sees it. A refused
// preparation returns Cancelled before the sink is touched.
PrintOutcome RunJob(DailyReportPrint& job, platform::RecordingPageSink& sink, bool preview, PrintInfo& info)
{
    info.preview = preview;
    if (!job.PreparePrinting(info))
        return PrintOutcome::Cancelled;
    return RunPageLoop(job, sink, info);
}

// A page 1624 units high gives (1624 - 664) / 24 = 40 rows. So 50 days fill two list pages
// starting at days 0 and 40, followed by pages of kinds 1, 7 and 11: five pages in all.
TEST(DailyPrintPlan, PreviewOfFiftyDaysOnFortyRows)
{
    ScriptedSource source;
    source.dayCount = 50;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed));
    auto sink = PaperOf(40 * 24 + 664);
    PrintInfo info;
    ASSERT_EQ(RunJob(job, sink, true, info), PrintOutcome::Printed);

    EXPECT_EQ(job.geometry().rowsPerPage, 40);
    EXPECT_EQ(job.printPages(), (std::vector<int>{0, 0, 1, 7, 11}));
    EXPECT_EQ(sink.pageCount(), 5);
    EXPECT_EQ(printed.listFirstDays, (std::vector<int>{0, 40}));
    // A list page's footer sits at 40 * 24 + 558 = 1518. The trend page's fourth chart ends at
    // 1700, so its footer moves to 1720.
    EXPECT_EQ(Footers(sink), (QStringList{"Page: 1 / 5@1518", "Page: 2 / 5@1518", "Page: 3 / 5@1518",
                                          "Page: 4 / 5@1720", "Page: 5 / 5@1518"}))
        << "the trend page's footer goes below its fourth chart";
    EXPECT_TRUE(sink.ended());
    // The mapping mode is set once on the context. The window extent 1364 x 1624 is set on the
    // page itself.
    EXPECT_EQ(sink.context().calls(QStringLiteral("SetMapMode")), QStringList{"SetMapMode(MM_ISOTROPIC)"});
    EXPECT_TRUE(sink.pageCalls(1, QStringLiteral("SetWindowExt")).contains(QStringLiteral("SetWindowExt(1364,1624)")));
}

// Only section 11 is chosen, so one page. Its title is centred at x 682, half of 1364. The footer
// still follows the row count: (1929 - 664) / 24 = 52 rows, and 52 * 24 + 558 = 1806.
TEST(DailyPrintPlan, StatisticsOnlyIsOnePageOfOne)
{
    ScriptedSource source;
    source.dayCount = 50;
    source.family = QStringLiteral("Kv1Auto");
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {11}));
    auto sink = PaperOf(1929);
    PrintInfo info;
    ASSERT_EQ(RunJob(job, sink, false, info), PrintOutcome::Printed);
    ASSERT_EQ(sink.pageCount(), 1);
    const auto texts = DrawnTexts(sink.pageCalls(1, QStringLiteral("TextOut")));
    const DrawnText* title = FindText(texts, QStringLiteral("Auto-CPAP therapy report"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 682);
    EXPECT_EQ(title->y, 100);
    EXPECT_NE(FindText(texts, QStringLiteral("Usage")), nullptr);
    EXPECT_EQ(Footers(sink), QStringList{"Page: 1 / 1@1806"});
    // The source's script shows the statistics summary drawn once, from the chart area's left and
    // top of 180 and 500.
    EXPECT_EQ(source.calls, std::vector<std::string>{"DrawStatisticsSummary(180,500,720)"});
}

// With no days the plan is empty. The job reports NothingToPrint and never begins the sink, so no
// blank sheet is produced.
TEST(DailyPrintPlan, NoPagesStartsNoJob)
{
    ScriptedSource source;
    source.dayCount = 0;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {0}));
    auto sink = PaperOf(1929);
    PrintInfo info;
    EXPECT_EQ(RunJob(job, sink, false, info), PrintOutcome::NothingToPrint);
    EXPECT_FALSE(sink.begun()) << "no sheet is spooled for an empty plan";
}

// A landscape page keeps the scale the portrait page has on the same paper: 1364 units high however wide it is,
// 29 rows to a list page, and the report in the middle of the wider page.
TEST(DailyPrintPlan, ALandscapePageKeepsThePortraitPagesScale)
{
    ScriptedSource source;
    source.dayCount = 30;
    source.family = QStringLiteral("Kv1Auto");
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {0, 11}));
    // The sink is 2728 x 1000. The job keeps the logical height at 1364, giving (1364 - 664) / 24
    // = 29 rows. So 30 days need list pages at days 0 and 29, plus the statistics page: three
    // pages with footers at 29 * 24 + 558 = 1254.
    platform::RecordingPageSink sink(2 * 1364, 1000);
    PrintInfo info;
    ASSERT_EQ(RunJob(job, sink, false, info), PrintOutcome::Printed);
    EXPECT_EQ(job.geometry().logicalHeight, 1364);
    EXPECT_EQ(job.geometry().rowsPerPage, 29);
    EXPECT_EQ(printed.listFirstDays, (std::vector<int>{0, 29}));
    EXPECT_EQ(Footers(sink), (QStringList{"Page: 1 / 3@1254", "Page: 2 / 3@1254", "Page: 3 / 3@1254"}));
    const auto texts = DrawnTexts(sink.pageCalls(3, QStringLiteral("TextOut")));
    const DrawnText* title = FindText(texts, QStringLiteral("Auto-CPAP therapy report"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 682);
    // The viewport places logical x 682, the report's middle, at device x 1364, which is half of
    // the 2728-wide sink.
    EXPECT_EQ(sink.context().LPtoDP({682, 0}).x, 1364) << "the report's middle at the paper's";
}

// The plan has three pages: list pages at days 0 and 40, then statistics. A range of 2 to 9 prints
// only pages 2 and 3, and the footers keep the plan's total of 3 rather than the range's.
TEST(DailyPrintPlan, PageRangeBeyondThePlanPrintsNoBlankPage)
{
    ScriptedSource source;
    source.dayCount = 50;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {0, 11}));
    auto sink = PaperOf(40 * 24 + 664);
    PrintInfo info;
    info.fromPage = 2;
    info.toPage = 9;
    ASSERT_EQ(RunJob(job, sink, false, info), PrintOutcome::Printed);
    EXPECT_EQ(printed.listFirstDays, std::vector<int>{40}) << "the second list page starts at day 40";
    EXPECT_EQ(Footers(sink), (QStringList{"Page: 2 / 3@1518", "Page: 3 / 3@1518"}));
}

// An empty choice is refused even when the chooser accepts. A chooser that returns false is
// refused even though it filled in sections.
TEST(DailyPrintPlan, CancelledOrEmptySectionChoicePrintsNothing)
{
    ScriptedSource source;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint empty(RecordingParts(printed, {}));
    PrintInfo info;
    EXPECT_FALSE(empty.PreparePrinting(info));

    DailyPrintParts parts = RecordingParts(printed);
    parts.chooseSections = [](std::vector<int>& chosen) {
        chosen = {0, 11};
        return false;
    };
    DailyReportPrint cancelled(std::move(parts));
    EXPECT_FALSE(cancelled.PreparePrinting(info));
}

// With no chooseSections callback the job shows its own section dialog. The answerer unchecks two
// boxes and clicks the button named "1", and the boxes left checked give sections 1 and 11.
TEST(DailyPrintPlan, SectionDialogChoosesThePages)
{
    ScriptedSource source;
    source.dayCount = 5;
    ScopedReportGlobals globals(&source);
    DailyPrintParts parts;
    DailyReportPrint job(std::move(parts));
    platform::ScopedModalDialogAnswerer answer([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("1050"))->setChecked(false);
        dialog.findChild<QCheckBox*>(QStringLiteral("1052"))->setChecked(false);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        return dialog.result();
    });
    PrintInfo info;
    ASSERT_TRUE(job.PreparePrinting(info));
    EXPECT_EQ(job.printSections(), (std::vector<int>{1, 11}));
}

// With no days the command only shows the "nothing to print" box. The print answerer stays unused,
// so no printer dialog comes before the plan is known.
TEST(DailyPrintCommand, NothingToPrintIsToldAndNoPrinterIsAsked)
{
    ScriptedSource source;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {0}));
    bool printerAsked = false;
    platform::ScopedPrintAnswerer printers([&printerAsked](QPrinter&) {
        printerAsked = true;
        return true;
    });
    QStringList messages;
    platform::ScopedMessageBoxAnswerer boxes([&messages](const platform::MessageBoxRequest& request) {
        messages << request.text;
        return platform::IDOK;
    });
    EXPECT_EQ(RunPrintCommand(job, PrintCommand::Print, nullptr), PrintOutcome::NothingToPrint);
    EXPECT_EQ(messages, QStringList{"There is nothing to print."});
    EXPECT_FALSE(printerAsked);
}

// 120 days printed to an A4 PDF. The test runs the pdfinfo tool, which must be on the path, and
// allows it 60 seconds; its page count must match the plan.
TEST(DailyPrintCommand, PrintedToAPdfFileWithThePlannedPages)
{
    ScriptedSource source;
    source.dayCount = 120;
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {0, 11}));
    QTemporaryDir folder;
    const QString pdf = folder.path() + QStringLiteral("/report.pdf");
    platform::ScopedPrintAnswerer printers([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    ASSERT_EQ(RunPrintCommand(job, PrintCommand::Print, nullptr), PrintOutcome::Printed);
    // The same row rule as on the recording sinks: page height minus 664, divided by 24 rows.
    EXPECT_EQ(job.geometry().rowsPerPage, (job.geometry().logicalHeight - 664) / 24);
    // Ceiling division gives the list pages, and one more page is the statistics page of section
    // 11.
    ASSERT_EQ(job.printPages().size(), static_cast<size_t>((120 + job.geometry().rowsPerPage - 1) / job.geometry().rowsPerPage + 1));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(job.printPages().size()))))
        << text.toStdString();
}

// One orientation case. trendRects is what the kind-7 page must receive for that orientation.
struct OrientationCase
{
    const char* name;
    bool landscape;
    std::vector<platform::RECT> trendRects;
};

class ChartRectsTest : public testing::TestWithParam<OrientationCase>
{
};

// Two selected days with sections 1 and 7. The kind-1 page always gets three chart rectangles, and
// the kind-7 page gets the case's four. The report period sits at y 436 on the first page in both
// orientations.
TEST_P(ChartRectsTest, ChartsFollowTheOrientation)
{
    const OrientationCase& c = GetParam();
    ScriptedSource source;
    source.selectedDays = 2;
    source.rangeText = QStringLiteral("2024-01-01 to 2024-01-02");
    ScopedReportGlobals globals(&source);
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed, {1, 7}));
    // The two sinks have the same sides swapped, so only the orientation differs between the
    // cases.
    platform::RecordingPageSink sink = c.landscape ? platform::RecordingPageSink(2970, 2100)
                                                   : platform::RecordingPageSink(2100, 2970);
    PrintInfo info;
    ASSERT_EQ(RunJob(job, sink, false, info), PrintOutcome::Printed);
    ASSERT_EQ(printed.charts.size(), 2u);
    EXPECT_EQ(printed.charts[0].first, 1);
    EXPECT_EQ(printed.charts[0].second.size(), 3u);
    EXPECT_EQ(printed.charts[1].first, 7);
    EXPECT_EQ(printed.charts[1].second, c.trendRects);
    const auto texts = DrawnTexts(sink.pageCalls(1, QStringLiteral("TextOut")));
    const DrawnText* range = FindText(texts, QStringLiteral("Report period: 2024-01-01 to 2024-01-02"));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->y, 436);
}

// Portrait stacks four charts 300 units high from y 500 to 1700. Landscape lays them out as a
// two-by-two grid in columns 180 to 652 and 802 to 1304.
INSTANTIATE_TEST_SUITE_P(
    Orientations, ChartRectsTest,
    testing::Values(OrientationCase{"PortraitStacked", false,
                                    {{180, 500, 1204, 800}, {180, 800, 1204, 1100}, {180, 1100, 1204, 1400},
                                     {180, 1400, 1204, 1700}}},
                    // Landscape keeps the portrait page's scale: the page is 1364 units high, its footer line at
                    // 29 * 24 + 558 = 1254, and the grid's two rows share the room down to 20 above it.
                    OrientationCase{"LandscapeGrid", true,
                                    {{180, 464, 652, 847}, {802, 464, 1304, 847}, {180, 851, 652, 1234},
                                     {802, 851, 1304, 1234}}}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

// A device case. The card flag picks a card-like source or an archive-like one, and family and
// therapyTypeBits are read only for the card.
struct HeaderCase
{
    const char* name;
    int card;
    const char* family;
    int therapyTypeBits;
    int typeCode;
    int modelWord;
    const char* key;
};

class PrintHeaderKeyTest : public testing::TestWithParam<HeaderCase>
{
};

// ArchiveLikeSource binds to a ScriptedSource reference here. The type code and model word go to
// whichever source the case picks, while family and bits are always written to the card source.
TEST_P(PrintHeaderKeyTest, KeyFollowsTheDeviceClass)
{
    const HeaderCase& c = GetParam();
    ArchiveLikeSource archive;
    ScriptedSource card;
    ScriptedSource& source = c.card ? card : archive;
    card.family = QString::fromLatin1(c.family);
    card.therapyTypeBits = c.therapyTypeBits;
    source.deviceTypeCode = c.typeCode;
    source.modelWord = c.modelWord;
    EXPECT_EQ(PrintHeaderKey(source), c.key);
}

// Kv2 cards are told apart by their bits, Kv1 cards by their family name, and archives by type
// code, or by model word at type 0xFA. An unknown family or model word falls back to the plain
// key.
INSTANTIATE_TEST_SUITE_P(
    Devices, PrintHeaderKeyTest,
    testing::Values(HeaderCase{"Kv1Cpap", 1, "Kv1CPAP", 0, 0, 0, "MyPrintHeaderCPAP"},
                    HeaderCase{"Kv1Auto", 1, "Kv1Auto", 0, 0, 0, "MyPrintHeaderAUTO"},
                    HeaderCase{"Kv1Bpap", 1, "Kv1BPAP", 0, 0, 0, "MyPrintHeaderBPAP"},
                    HeaderCase{"Kv2Bilevel", 1, "Kv2", 0x05, 0, 0, "MyPrintHeaderBPAP"},
                    HeaderCase{"Kv2Auto", 1, "Kv2", 0x04, 0, 0, "MyPrintHeaderAUTO"},
                    HeaderCase{"Kv2Cpap", 1, "Kv2", 0x02, 0, 0, "MyPrintHeaderCPAP"},
                    HeaderCase{"OtherFamily", 1, "Kv9", 0, 0, 0, "MyPrintHeader"},
                    HeaderCase{"ArchiveModelWordAuto", 0, "", 0, 0xFA, 0x2000, "MyPrintHeaderAUTO"},
                    HeaderCase{"ArchiveModelWordOther", 0, "", 0, 0xFA, 0x3000, "MyPrintHeader"},
                    HeaderCase{"ArchiveLowType", 0, "", 0, 0x20, 0, "MyPrintHeaderCPAP"},
                    HeaderCase{"ArchiveMiddleType", 0, "", 0, 0x80, 0, "MyPrintHeaderAUTO"},
                    HeaderCase{"ArchiveHighType", 0, "", 0, 0xE2, 0, "MyPrintHeaderBPAP"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

class DemoCardPrintTest : public sourcetest::CardSourceTest
{
};

// The demo card set is opened with every day selected and printed as a preview onto a 4960 x 7016
// sink, the same sink with which the whole report test checks the page count.
TEST_F(DemoCardPrintTest, WholeReportOfTheCardSourceOnA4)
{
    ASSERT_TRUE(Open(demo::DemoCardSet({})));
    m_source->SelectAllDays(true);
    ScopedReportGlobals globals(m_source.get());
    PrintedPages printed;
    DailyReportPrint job(RecordingParts(printed));
    platform::RecordingPageSink sink(4960, 7016);
    PrintInfo info;
    ASSERT_EQ(RunJob(job, sink, true, info), PrintOutcome::Printed);
    const int days = m_source->GetDayCount();
    ASSERT_GT(days, 0);
    const int listPages = (days + job.geometry().rowsPerPage - 1) / job.geometry().rowsPerPage;
    // The list pages need ceil(days / rowsPerPage) pages. The three extra pages are those after
    // the list in the preview plan, with the statistics page last.
    EXPECT_EQ(sink.pageCount(), listPages + 3);
    const auto statistics = DrawnTexts(sink.pageCalls(sink.pageCount(), QStringLiteral("TextOut")));
    // The title is looked up by the same key PrintHeaderKey gives for this source, so the check
    // holds whatever device class the demo set reports.
    const QString title = ReportText(PrintHeaderKey(*m_source));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_NE(FindText(statistics, title), nullptr);
    const DrawnText* period = nullptr;
    // If more than one text matches, the last one wins. The expected text must end with the
    // source's own range text.
    for (const DrawnText& text : statistics)
        if (text.text.startsWith(QStringLiteral("Report period:  ")))
            period = &text;
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->text, QStringLiteral("Report period:  ") + m_source->GetSelectedRangeText());
    // The day count is drawn as its own text on the statistics page, so finding it shows that the
    // period covers every selected day.
    EXPECT_NE(FindText(statistics, QString::number(days)), nullptr) << "every selected day is in the period";
}

}  // namespace
