// The daily view's paint at 1024 x 768: recorded over a scripted source (panel width, columns, the day list's
// arguments, captions by device), and over a real card set drawn into pictures, one for each kind of page,
// recorded for the fonts of the chart pages, and printed.
#include "app/views/daily/CCDiaily.h"

#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/reports/daily/DailyPrintLayout.h"
#include "host/config/LanguageFile.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/printing/QPrinterPageSink.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/RecordingContext.h"
#include "tests/app/views/daily/ScriptedDailySource.h"
#include "tests/support/PatternsArrival.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QCheckBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Where the chart pages' charts start in a 1024 x 768 view.
constexpr int kChartPanelLeft = 570;
constexpr int kChartPanelTop = 130;

// A text written at (x, y): whole, or cut short to the box that starts there.
bool Drew(const platform::RecordingContext& dc, const QString& text, int x, int y)
{
    const QString cut = QStringLiteral("DrawText(\"%1\",%2,%3,").arg(text).arg(x).arg(y);
    for (const QString& call : dc.calls())
        if (call == QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(text) || call.startsWith(cut))
            return true;
    return false;
}

// Whether a text starts at x on the column captions' lines (the free line above them to their own).
bool CaptionStartsAt(const platform::RecordingContext& dc, int x)
{
    static const QRegularExpression textOut(QStringLiteral("^TextOut\\((-?\\d+),(-?\\d+),"));
    for (const QString& call : dc.calls()) {
        const auto match = textOut.match(call);
        if (match.hasMatch() && match.captured(1).toInt() == x && match.captured(2).toInt() >= 60 &&
            match.captured(2).toInt() <= 80)
            return true;
    }
    return false;
}

bool DrewText(const platform::RecordingContext& dc, const QString& text)
{
    for (const QString& call : dc.calls())
        if ((call.startsWith(QLatin1String("TextOut")) && call.endsWith(u'"' + text + QStringLiteral("\")"))) ||
            call.startsWith(QStringLiteral("DrawText(\"%1\",").arg(text)))
            return true;
    return false;
}

class DailyPaintRecorded : public ::testing::Test
{
protected:
    DailyPaintRecorded() : m_scope(&m_source)
    {
        m_source.MakeDays(QDate(2024, 1, 1), 60);
        m_view.resize(1024, 768);
        // The key names stand in for the texts; a word too wide for its column breaks by the German patterns,
        // which a key name, in no language file, asks for: the view is drawn once they have arrived, as the
        // program draws it again then.
        gLanguageId = kGermanCommand;
        EXPECT_TRUE(testsupport::PatternsArrival().ReadPatternsFor(LanguageHyphenation(kGermanCommand),
                                                                   QStringLiteral("ShowInit")));
    }
    ~DailyPaintRecorded() override { gLanguageId = 0; }

    static constexpr int kGermanCommand = 50505;

    platform::RecordingContext& Paint()
    {
        m_dc.clear();
        m_source.dayListCalls.clear();
        m_view.Paint(m_dc);
        return m_dc;
    }

    ScriptedDailySource m_source;
    ScopedDailySource m_scope;
    CCDiaily m_view{nullptr, DailyFrameLink{}};
    platform::RecordingContext m_dc{1024, 768};
};

TEST_F(DailyPaintRecorded, ListPageLayout)
{
    Paint();
    EXPECT_EQ(gDailyPanelWidth, 276);
    EXPECT_EQ(gDailyColumns, 6);
    EXPECT_EQ(m_view.PanelX(), 738);
    EXPECT_EQ(m_view.VisibleRows(), 26);
    EXPECT_EQ(m_source.visibleRows, 26);
    ASSERT_EQ(m_source.dayListCalls.size(), 1u);
    const DayListCall& list = m_source.dayListCalls[0];
    EXPECT_EQ(std::make_tuple(list.x, list.y, list.width, list.barHeight, list.rowPitch, list.firstDay, list.rowCount),
              std::make_tuple(290, 100, 408, 16, 24, 0, 26));
    EXPECT_TRUE(list.showValues);
    EXPECT_EQ(list.valuesX, 738);
    EXPECT_FALSE(list.printing);
    // The captions stand on the panel's first edge, 20 units left of the values; the key names stand in for
    // the texts here. One wider than its column even in a smaller face rises to the free line above, where the
    // next column's caption does not need that line too; else it breaks onto two lines in its own column, in
    // the face of the whole row.
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("Sho-"), 728, 64));
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("wInit"), 728, 77));
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("ShowCommp"), 718 + 4 * 46, 60));
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("AHI"), 718 + 5 * 46 + 10, 80));
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("ShowImgZhu"), 115, 200)) << "four entries";
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("SN-0042"), 5, 600));
    // Hour labels across the grid, 12 to 12.
    EXPECT_TRUE(Drew(m_dc, QStringLiteral("12"), 285, 100));
    EXPECT_TRUE(Drew(m_dc, QStringLiteral(" 0"), 300 + 408 * 6 / 12 - 15, 100));
}

TEST_F(DailyPaintRecorded, CaptionsByDevice)
{
    struct Case
    {
        const char* name;
        bool card;
        int typeCode;
        const char* family;
        int oximetry;
        int columns;
        QString seventh;  // caption of the seventh column; empty: none drawn
        QString second;
    };
    const Case cases[] = {
        {"card Kv2 with oximetry", true, 0x80, "Kv2", 1, 6, QStringLiteral("SpO2EN"), QStringLiteral("ShowMean")},
        {"card Kv1Auto", true, 0x80, "Kv1Auto", 0, 6, QString(), QStringLiteral("ShowMean")},
        {"archive auto", false, 0xA0, "", 0, 6, QStringLiteral("SNI"), QStringLiteral("ShowMean")},
        {"fixed pressure", true, 0x10, "Kv1CPAP", 0, 4, QString(), QStringLiteral("TreatShow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_source.card = c.card;
        m_source.typeCode = c.typeCode;
        m_source.family = QString::fromLatin1(c.family);
        m_source.oximetry = c.oximetry;
        Paint();
        EXPECT_EQ(gDailyColumns, c.columns);
        const int w = 276 / c.columns;
        EXPECT_TRUE(CaptionStartsAt(m_dc, 718 + w)) << "the second column's caption";
        EXPECT_FALSE(DrewText(m_dc, c.second + QStringLiteral("..."))) << "drawn whole";
        EXPECT_EQ(Drew(m_dc, c.seventh, 718 + 6 * w, 80), !c.seventh.isEmpty());
        EXPECT_FALSE(c.card && DrewText(m_dc, QStringLiteral("SNI")));
        EXPECT_EQ(DrewText(m_dc, QStringLiteral("ShowImgZhu")), c.columns == 6) << "four entries for auto devices";
    }
}

TEST_F(DailyPaintRecorded, ChartPagesNarrowTheList)
{
    m_view.OnCommand(30008);
    Paint();
    ASSERT_EQ(m_source.dayListCalls.size(), 1u);
    EXPECT_EQ(m_source.dayListCalls[0].width, 1024 - 256 - 150 - 360);
    EXPECT_FALSE(m_source.dayListCalls[0].showValues);
    EXPECT_FALSE(DrewText(m_dc, QStringLiteral("ShowInit")));
    EXPECT_NE(m_view.Charts().Chart(CDailyChart::PressureTrend), nullptr);
    EXPECT_NE(m_view.Charts().Chart(CDailyChart::LeakTrend), nullptr);
    EXPECT_EQ(m_view.Charts().Chart(CDailyChart::IndexTrend), nullptr) << "page 7 has no index trend";
    m_view.OnCommand(30009);
    Paint();
    EXPECT_NE(m_view.Charts().Chart(CDailyChart::IndexTrend), nullptr);
}

// The statistics page takes its range from the pickers while all days are selected, else from the source.
TEST_F(DailyPaintRecorded, StatisticsPageRange)
{
    {
        const QSignalBlocker startBlock(m_view.StartPicker());
        const QSignalBlocker endBlock(m_view.EndPicker());
        m_view.StartPicker()->setDate(QDate(2023, 12, 25));
        m_view.EndPicker()->setDate(QDate(2024, 2, 29));
    }
    m_view.OnCommand(ID_DAILY_SELECT_ALL);
    m_view.OnCommand(ID_DAILY_STATISTICS);
    Paint();
    EXPECT_TRUE(DrewText(m_dc, QStringLiteral(":  2023-12-25 to 2024-02-29")));

    m_source.selectedRange = QStringLiteral("the selected days");
    m_view.OnCommand(ID_DAILY_SELECT_ALL_PLAIN);
    Paint();
    EXPECT_TRUE(DrewText(m_dc, QStringLiteral(":  the selected days")));
    EXPECT_FALSE(DrewText(m_dc, QStringLiteral(":  2023-12-25 to 2024-02-29")));
}

// The language table as the program loads it from the shipped English file.
void LoadEnglish()
{
    ASSERT_EQ(ReadLanguageFile(QStringLiteral("Language/english.la"), &gLanguageMap), XmlReadOutcome::Read)
        << "run from the program folder";
    gLanguageMap["UnKnowUnit"] = QStringLiteral("cmH2O");
}

// The daily view at 1024 x 768 over the demo writer's card set with every day selected, in English.
struct DemoCardSetView
{
    QTemporaryDir folder;
    QString path = QString::fromStdString(demo::DemoCardSet({}).write(folder.path().toStdString()).string());
    ProgramSourceHost host;
    CDataIOShell source{host};
    ScopedDailySource scope{&source};
    CCDiaily view{nullptr, DailyFrameLink{nullptr, [this] { return path; }, nullptr}};

    // False when the card set does not open.
    bool Open()
    {
        LoadEnglish();
        gSelectFrom = quillon::DateTime(1970, 1, 1);
        gSelectTo = quillon::DateTime(2127, 12, 31);
        if (!source.Open(path))
            return false;
        source.SelectAllDays(true);
        view.resize(1024, 768);
        view.OnInitialUpdate();
        return true;
    }
};

// Non-white pixels in a rectangle of the picture.
int InkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFE1 ? 1 : 0;
    return ink;
}

TEST(DailyPaintOfCardSet, OnePictureForEachKindOfPage)
{
    DemoCardSetView demo;
    ASSERT_TRUE(demo.Open());
    CCDiaily& view = demo.view;
    CDataIOShell& source = demo.source;

    // The recorded list page: the panel and columns the card source lays its values out on.
    platform::RecordingContext recorded(1024, 768);
    view.Paint(recorded);
    EXPECT_EQ(gDailyPanelWidth, 276);
    EXPECT_EQ(gDailyColumns, 6) << "an auto-adjusting device";
    EXPECT_TRUE(Drew(recorded, gLanguageMap["ShowInit"], 728, 80));
    EXPECT_TRUE(Drew(recorded, source.GetSerialNo(), 5, 600));

    const QString out = QDir::temp().filePath(QStringLiteral("quillon-daily-pages"));
    QDir().mkpath(out);
    struct Page
    {
        unsigned command;
        const char* name;
        QRect busy;  // a part of the right-hand panel that must not stay empty
    };
    const Page pages[] = {{30003, "list", QRect(740, 130, 270, 500)},
                          {30016, "bars", QRect(590, 90, 420, 600)},
                          {30008, "trends", QRect(590, 90, 420, 600)},
                          {30009, "indices", QRect(590, 90, 420, 600)},
                          {30017, "statistics", QRect(600, 120, 400, 300)}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        view.OnCommand(page.command);
        platform::ImageContext dc(1024, 768);
        view.Paint(dc);
        const QImage& image = dc.image();
        image.save(out + QStringLiteral("/%1.png").arg(QLatin1String(page.name)));
        EXPECT_GT(InkIn(image, page.busy), 2000) << "blank panel";
        EXPECT_GT(InkIn(image, QRect(300, 130, 250, 500)), 2000) << "blank day list";
        // Nothing is drawn past the window's right edge: the last column is the panel's frame.
        EXPECT_EQ(image.pixel(1023, 400) & 0xFFFFFF, 0u);
    }
}

// The fonts the program loads ahead of the first chart page are those the chart pages write in: a size changed
// in one place and not in the other would leave the first paint loading its faces again.
TEST(DailyPaintOfCardSet, ChartPagesWriteInTheFontsLoadedAhead)
{
    DemoCardSetView demo;
    ASSERT_TRUE(demo.Open());
    CCDiaily& view = demo.view;

    QStringList loaded;
    for (const platform::Font& font : CDailyChart::ScreenFonts())
        loaded << platform::RecordingContext::describe(font);
    const QRegularExpression chartText(QStringLiteral(R"(^TextOut\((\d+),(\d+),.* font=(Font\([^)]*\)))"));
    for (const unsigned page : {30016u, 30008u, 30009u}) {
        SCOPED_TRACE(page);
        view.OnCommand(page);
        platform::RecordingContext dc(1024, 768, false, platform::RecordingContext::Metrics::Faces);
        view.Paint(dc);
        int written = 0;
        for (const QString& call : dc.calls(QStringLiteral("TextOut"), true)) {
            const QRegularExpressionMatch match = chartText.match(call);
            ASSERT_TRUE(match.hasMatch()) << call.toStdString();
            // The charts stand right of the day list, below the colour scale.
            if (match.captured(1).toInt() < kChartPanelLeft || match.captured(2).toInt() < kChartPanelTop)
                continue;
            ++written;
            EXPECT_TRUE(loaded.contains(match.captured(3))) << call.toStdString();
        }
        EXPECT_GT(written, 20) << "the charts' texts";
    }
}

// The print command of the view over the card set: every section chosen, the report goes to a PDF file whose
// page count is the plan's (the day list's pages on the printer's paper, a page of each chart kind and the
// statistics page).
TEST(DailyPrintOfCardSet, PrintedToAPdfWithThePlannedPages)
{
    DemoCardSetView demo;
    ASSERT_TRUE(demo.Open());
    CCDiaily& view = demo.view;
    CDataIOShell& source = demo.source;

    int dialogs = 0;
    const platform::ScopedModalDialogAnswerer sections([&dialogs](QDialog& dialog) {
        ++dialogs;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            box->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        return dialog.result();
    });
    const QString pdf = demo.folder.path() + QStringLiteral("/daily.pdf");
    int rowsPerPage = 0;
    const platform::ScopedPrintAnswerer printers([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        rowsPerPage = DailyPrintGeometryFor(platform::QPrinterPageSink(printer).PrintableRect()).rowsPerPage;
        return true;
    });
    ASSERT_TRUE(view.OnCommand(57607));
    EXPECT_EQ(dialogs, 1) << "the section choice";
    ASSERT_GT(rowsPerPage, 0);
    const int days = source.GetDayCount();
    ASSERT_GT(days, 0);
    const int pages = (days + rowsPerPage - 1) / rowsPerPage + 3;

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        << text.toStdString();
}

}  // namespace
