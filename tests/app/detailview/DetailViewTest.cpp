// The detail view as a widget on the offscreen platform over a real card set: clicks, the wheel, the bars, a
// window too narrow for a plot, and the report printed to PDF.
#include "app/charts/scrollbar/ScrollBar.h"
#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "PrinterSelection.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/printing/PrinterCatalog.h"
#include "tests/app/detailview/SpyCardSource.h"
#include "tests/support/ScratchHome.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <QPageLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Writes one demo night into a temporary folder, opens it through the spying card source and
// selects the first day, then sets the globals the view reads and paints the view once at 1024 by
// 768.
class DetailViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // `write` returns the user path that the source then opens.
        const auto user = demo::DemoSingleNight(8).write(m_folder.path().toStdString());
        ASSERT_TRUE(m_source.Open(QString::fromStdString(user.string())));
        ASSERT_TRUE(m_source.SelectDayAtRow(0));
        // The global data pointer is aimed at the fixture's source and cleared in TearDown, so no
        // later test is left pointing at the destroyed source.
        gpData = &m_source;
        gDayHasDetail = 1;
        gSystemSettings.isShowScroll = 1;
        m_view.resize(1024, 768);
        m_view.OnInitialUpdate();
        // One paint before any event, as the tests below also paint again after a resize before
        // sending input.
        m_view.grab();
    }
    void TearDown() override
    {
        gpData = nullptr;
        gDayHasDetail = 0;
        gSystemSettings.isShowScroll = 0;
    }

    // Press and release go straight to the view through sendEvent, so they are handled before
    // Click returns.
    void Click(QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, m_view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&m_view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&m_view, &release);
    }

    void Move(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, m_view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &move);
    }

    void Wheel(QPoint at, int delta)
    {
        // The angle delta is (0, delta); in Qt 120 is one wheel notch.
        QWheelEvent event(at, m_view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_view, &event);
    }

    // Members are built in declaration order: the host comes before the source that takes it, and
    // the view comes last.
    testsupport::ScratchHome m_home;
    QTemporaryDir m_folder;
    RecordingSourceHost m_host;
    SpyCardSource m_source{m_host};
    CDetail m_view{nullptr};
};

TEST_F(DetailViewTest, AClickOnTheFirstStripPlacesTheCursorAtTheWindowStart)
{
    const DetailTimeWindow& window = m_view.State().window;
    ASSERT_TRUE(window.HasWindow());
    // x 200 is the plot's left edge and y 60 lies inside the first strip.
    Click(QPoint(200, 60));
    EXPECT_EQ(window.CursorMinute(), window.StartHour() * 60);
    // About halfway across the 779-pixel plot.
    Click(QPoint(201 + 779 / 2, 60));
    EXPECT_EQ(window.CursorMinute() % 2, 0);
    EXPECT_GT(window.CursorMinute(), window.StartHour() * 60);
}

TEST_F(DetailViewTest, TheStepButtonsBesideTheFlowStripMoveTheCursor)
{
    const int before = m_view.State().window.CursorMinute();
    // At x 185 beside the flow strip the upper button steps the cursor two minutes later and the
    // lower one steps it back.
    Click(QPoint(185, gFlowStripTop + 38));
    EXPECT_EQ(m_view.State().window.CursorMinute(), before + 2);
    Click(QPoint(185, gFlowStripTop + 68));
    EXPECT_EQ(m_view.State().window.CursorMinute(), before);
}

TEST_F(DetailViewTest, TheWheelZoomsInsideThePlotAndTheTimeBarFollows)
{
    const int hours = m_view.State().window.HoursShown();
    ASSERT_GT(hours, 1);
    // One notch forward zooms in and sets the zoom icon to 1.
    Wheel(QPoint(500, 300), 120);
    EXPECT_LT(m_view.State().window.HoursShown(), hours);
    EXPECT_EQ(m_view.State().zoomIcon, 1);
    m_view.grab();
    ASSERT_NE(m_view.TimeBar(), nullptr);
    EXPECT_FALSE(m_view.TimeBar()->isHidden());
    EXPECT_EQ(m_view.TimeBar()->GetPos(), m_view.State().window.StartHour());
    // The time bar starts at the plot's left edge, 13 pixels above the bottom, and is 1024 - 220 =
    // 804 wide and 12 high.
    EXPECT_EQ(m_view.TimeBar()->geometry(), QRect(200, 768 - 13, 1024 - 220, 12));

    // Outside the plot the wheel changes nothing.
    const int zoomed = m_view.State().window.HoursShown();
    Wheel(QPoint(50, 300), -120);
    EXPECT_EQ(m_view.State().window.HoursShown(), zoomed);
    // Small steps add up to one notch.
    Wheel(QPoint(500, 300), -60);
    EXPECT_EQ(m_view.State().window.HoursShown(), zoomed);
    Wheel(QPoint(500, 300), -60);
    EXPECT_GT(m_view.State().window.HoursShown(), zoomed);
}

TEST_F(DetailViewTest, AWindowTooNarrowForAPlotIgnoresClicks)
{
    // Only 220 pixels wide, the view leaves no room for a plot, so the click and the move below
    // must not move the cursor.
    m_view.resize(220, 500);
    m_view.grab();
    const int before = m_view.State().window.CursorMinute();
    Click(QPoint(200, 60));
    Move(QPoint(210, 80));
    m_view.grab();
    EXPECT_EQ(m_view.State().window.CursorMinute(), before);
}

TEST_F(DetailViewTest, PrintsTheReportToPdf)
{
    // The PDF's text is read back with pdftotext, so the test is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = m_folder.filePath(QStringLiteral("detail.pdf"));
    // The name must appear in the printed report; the entry is removed again after the print.
    gLanguageMap["CompanyName"] = QStringLiteral("Quillon Medical");
    // The job starts from the page that the page set-up chose.
    qApp->setProperty(kSelectedPageLayoutProperty,
                      QVariant::fromValue(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF())));
    bool landscape = false;
    // Stands in for the print dialog: notes the orientation handed to the printer, sends the
    // output to the PDF file and accepts.
    platform::ScopedPrintAnswerer answer([&](QPrinter& printer) {
        landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // The whole print runs inside this call, so the answerer, the language entry and the page
    // layout must be in place until it returns.
    EXPECT_TRUE(m_view.OnCommand(57607));
    gLanguageMap.erase("CompanyName");
    qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
    EXPECT_TRUE(landscape);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // Two strips to a landscape page, rounded up and at least one page: five shown channels give 3
    // pages.
    const int pages = std::max(1, (m_view.State().channels.shownCount + 1) / 2);  // two strips to a landscape page
    EXPECT_TRUE(out.contains(QStringLiteral("Page: 1 / %1").arg(pages))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Quillon Medical")));
    // pdftotext ends each page with a form feed, so the count of form feeds is the page count.
    EXPECT_EQ(out.count(u'\f'), pages);
}

// Printing first makes a PDF printer the default when the default is another printer.
class ListedPrinters : public platform::PrinterCatalog
{
public:
    // A printer catalog whose default starts as "Office" and changes only through
    // SetDefaultPrinter.
    QString DefaultPrinterName() override { return defaultName; }
    QStringList PrinterNames() override { return {QStringLiteral("Office"), QStringLiteral("Quillon_PDF")}; }
    bool SetDefaultPrinter(const QString& name) override
    {
        defaultName = name;
        return true;
    }
    QString defaultName = QStringLiteral("Office");
};

TEST_F(DetailViewTest, PrintingChoosesAPdfDefaultPrinter)
{
    ListedPrinters printers;
    // This view is built with the fake catalog; the fixture's globals and data source are still in
    // effect.
    CDetail view(nullptr, COperateXML(), &printers);
    view.resize(1024, 768);
    view.OnInitialUpdate();
    const QString pdf = m_folder.filePath(QStringLiteral("chosen.pdf"));
    int dialogsShown = 0;
    platform::ScopedPrintAnswerer answer([&](QPrinter& printer) {
        ++dialogsShown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    EXPECT_TRUE(view.OnCommand(57607));
    // The PDF printer became the default, with only one print dialog shown along the way.
    EXPECT_EQ(printers.defaultName, QStringLiteral("Quillon_PDF"));
    EXPECT_EQ(dialogsShown, 1) << "one print dialog";
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

}  // namespace
