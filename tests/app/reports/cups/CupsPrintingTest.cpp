// The default-printer choice, the printer that Print and Print direct use where there is a default printer, and a
// real print of the daily report against a private CUPS scheduler (tests/support/CupsScheduler.h); each test
// starts without a user default of its own.
#include "app/reports/ReportTexts.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/DefaultPrinterChoice.h"
#include "app/reports/printing/PageFrame.h"
#include "app/reports/printing/PrintJob.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/draw/DrawContext.h"
#include "platform/printing/PrinterCatalog.h"
#include "PrinterSelection.h"
#include "tests/app/data/source/CardSourceFixture.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tests/support/CupsScheduler.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

using namespace reportstest;

namespace {

using testsupport::CupsScheduler;

// AddGlobalTestEnvironment hands the scheduler to googletest, which owns it and runs its set-up
// before the first test and its tear-down after the last. The variable exists only so the
// registration runs during static initialisation.
[[maybe_unused]] testing::Environment* const gCupsScheduler = testing::AddGlobalTestEnvironment(new CupsScheduler);

class CupsTest : public testing::Test
{
protected:
    // If RequireRunning has already skipped the test or failed it fatally, set-up stops there and
    // the user options file is left as it is.
    void SetUp() override
    {
        CupsScheduler::RequireRunning();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Removing this file before each test keeps a default chosen in one test from reaching the
        // next. An example is the Alpha-PDF set by FirstPdfQueueBecomesTheUsersDefault, after
        // which later tests expect Office again.
        QFile::remove(CupsScheduler::UserOptionsFile());
    }

    // cupsGetDefault2 asks the scheduler itself rather than the catalog. This lets the tests check
    // that a change to the user's default leaves the server-wide default as it was.
    static QString ServerDefault() { return QString::fromUtf8(cupsGetDefault2(CUPS_HTTP_DEFAULT)); }
    static QString PdfFolder() { return CupsScheduler::PdfFolder(); }
};

// The default starts as Office, a queue without PDF in its name. The choice moves to Alpha-PDF,
// the first listed name holding PDF, and reports Changed.
TEST_F(CupsTest, FirstPdfQueueBecomesTheUsersDefault)
{
    platform::CupsPrinterCatalog catalog;
    ASSERT_EQ(catalog.PrinterNames(), (QStringList{"Alpha-PDF", "Beta-pdf", "Office"}));
    ASSERT_EQ(catalog.DefaultPrinterName(), QStringLiteral("Office"));

    const DefaultPrinterChoice choice = ChoosePdfDefaultPrinter(catalog);
    EXPECT_EQ(choice.result, DefaultPrinterChoice::Changed);
    EXPECT_EQ(choice.printer, QStringLiteral("Alpha-PDF"));
    EXPECT_EQ(catalog.DefaultPrinterName(), QStringLiteral("Alpha-PDF"));
    EXPECT_TRUE(QFile::exists(CupsScheduler::home + QStringLiteral("/.cups/lpoptions"))) << "the user's own default file";
    EXPECT_EQ(ServerDefault(), QStringLiteral("Office")) << "the server-wide default stays";
}

// Beta-pdf spells PDF in lower case and still counts, so the choice reports Unchanged and does not
// move to Alpha-PDF. The server still naming Office shows that SetDefaultPrinter changed only the
// user's default.
TEST_F(CupsTest, DefaultHoldingPdfInAnyCaseIsLeftAlone)
{
    platform::CupsPrinterCatalog catalog;
    ASSERT_TRUE(catalog.SetDefaultPrinter(QStringLiteral("Beta-pdf")));
    const DefaultPrinterChoice choice = ChoosePdfDefaultPrinter(catalog);
    EXPECT_EQ(choice.result, DefaultPrinterChoice::Unchanged);
    EXPECT_EQ(catalog.DefaultPrinterName(), QStringLiteral("Beta-pdf"));
    EXPECT_EQ(ServerDefault(), QStringLiteral("Office"));
}

// With a default printer (the scheduler's plain queue), a new printer is that one: Print direct prints on it
// without asking, and Print asks for the printer all the same.
TEST_F(CupsTest, PrintDirectPrintsOnTheDefaultPrinterWithoutAsking)
{
    using platform::PrinterChoice;
    // With WhenNotReady, the default printer already makes the printer ready, so no dialog is
    // shown. With Always, the dialog is shown once and its answer becomes ReadyPrinter's result.
    const struct
    {
        PrinterChoice choice;
        bool answer;  // the dialog's answer when it is shown
        bool asked;
        bool ready;
    } cases[] = {
        {PrinterChoice::WhenNotReady, false, false, true},
        {PrinterChoice::Always, true, true, true},
        {PrinterChoice::Always, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "always " << (c.choice == PrinterChoice::Always) << ", answer " << c.answer);
        // A fresh QPrinter is made in each pass and starts on the default printer, which is why
        // every row expects Office.
        QPrinter printer(QPrinter::HighResolution);
        int asked = 0;
        // The answerer is built anew in each pass and counts into that pass's own `asked`.
        const platform::ScopedPrintAnswerer dialog([&](QPrinter&) {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(platform::ReadyPrinter(printer, c.choice, nullptr), c.ready);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        // Whether the dialog is accepted or refused, the printer keeps native output on Office; a
        // refusal does not switch it to file output.
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(printer.printerName(), QStringLiteral("Office"));
    }
}

// Nowhere-PDF is not one of the scheduler's queues. SetDefaultPrinter returns false, and the
// default does not take the unknown name.
TEST_F(CupsTest, UnknownPrinterIsRefusedByResult)
{
    platform::CupsPrinterCatalog catalog;
    EXPECT_FALSE(catalog.SetDefaultPrinter(QStringLiteral("Nowhere-PDF")));
    EXPECT_EQ(catalog.DefaultPrinterName(), QStringLiteral("Office"));
}

class CupsReportTest : public CupsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; if it skipped or failed the test, the card set is not
        // touched.
        CupsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_card.SetUp();
    }

    // CardSet reuses the card-source fixture as a plain member to reach its Open and m_source.
    // Because testing::Test declares TestBody pure virtual, it must be overridden here for the
    // member to be constructible.
    struct CardSet : sourcetest::CardSourceTest
    {
        void SetUp() override {}
        void TestBody() override {}
        using sourcetest::CardSourceTest::Open;
        using sourcetest::CardSourceTest::m_source;
    };
    CardSet m_card;
};

TEST_F(CupsReportTest, DailyReportPrintedThroughThePdfQueue)
{
    ASSERT_TRUE(m_card.Open(demo::DemoCardSet({})));
    CDataIOShell& source = *m_card.m_source;
    source.SelectAllDays(true);
    ScopedReportGlobals globals(&source);

    // The page set-up chose the second PDF queue; jobs start there.
    QCoreApplication::instance()->setProperty(kSelectedPrinterProperty, QStringLiteral("Beta-pdf"));
    platform::CupsPrinterCatalog catalog;
    DailyPrintParts parts;
    parts.printers = &catalog;
    // Answers the section choice with four sections and true, so the job goes on without asking.
    parts.chooseSections = [](std::vector<int>& sections) {
        sections = {0, 1, 7, 11};
        return true;
    };
    // Charts are only outlined, one rectangle for each area passed in.
    parts.drawCharts = [](platform::DrawContext& dc, int, std::span<const platform::RECT> rects) {
        for (const platform::RECT& rect : rects)
            dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    };
    DailyReportPrint job(std::move(parts));
    const PrintOutcome outcome = RunPrintCommand(job, PrintCommand::PrintDirect, nullptr);
    // The property is cleared before the assertion below, so a failed print does not leave
    // Beta-pdf selected for later tests.
    QCoreApplication::instance()->setProperty(kSelectedPrinterProperty, QVariant());
    ASSERT_EQ(outcome, PrintOutcome::Printed);
    // The result is Changed because set-up removed the user's default, and the server's Office is
    // not a PDF queue.
    EXPECT_EQ(job.printerChoice().result, DefaultPrinterChoice::Changed);

    // WaitForPdf returns an empty path when no file arrives, and the failure message then adds the
    // scheduler's report.
    const QString pdf = testsupport::WaitForPdf(PdfFolder());
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << PdfFolder().toStdString() << "\n"
                                << testsupport::SchedulerReport();
    const int planned = static_cast<int>(job.printPages().size());
    ASSERT_GE(planned, 4);
    // The line end after the count makes the match exact. With 6 planned pages it matches "Pages:
    // 6" but not "Pages:  16" or "Pages:   60".
    const QString info = testsupport::RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(planned))))
        << info.toStdString();
    const QString text = testsupport::PdfText(pdf);
    // The first and last page footers both carry the planned total, for example "Page: 1 / 6" and
    // "Page: 6 / 6".
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 / %1").arg(planned))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 / %1").arg(planned)));
    EXPECT_TRUE(text.contains(ReportText(PrintHeaderKey(source))));
}

}  // namespace
