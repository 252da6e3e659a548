// The default-printer choice and a real print of the daily report against a private CUPS scheduler that
// scripts/test-cups-server starts for this program: a plain queue "Office" (the server's default) and two
// cups-pdf queues "Alpha-PDF" and "Beta-pdf" that write PDF files into the scheduler's folder. libcups reads
// CUPS_SERVER and HOME once per thread, so both are set before the first call and kept for the whole program;
// each test starts without a user default of its own.
#include "app/reports/ReportTexts.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/DefaultPrinterChoice.h"
#include "app/reports/printing/PageFrame.h"
#include "app/reports/printing/PrintJob.h"
#include "platform/draw/DrawContext.h"
#include "platform/printing/PrinterCatalog.h"
#include "PrinterSelection.h"
#include "tests/app/data/source/CardSourceFixture.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace reportstest;

namespace {

const QString kScript = QStringLiteral(QUILLON_SOURCE_DIR "/scripts/test-cups-server");

// One scheduler for the whole program: libcups keeps the server and the home folder it first saw.
class CupsScheduler : public testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<QTemporaryDir>();
        // The scheduler's filters run as the unprivileged printing user, who must reach the spool below.
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString path = folder->path() + QStringLiteral("/cups");
        QProcess start;
        start.start(kScript, {QStringLiteral("start"), path});
        start.waitForFinished(120000);
        startOutput = QString::fromLocal8Bit(start.readAllStandardError());
        exitCode = start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
        if (exitCode != 0)
            return;
        scheduler = path;
        home = folder->path() + QStringLiteral("/home");
        QDir().mkpath(home);
        setenv("CUPS_SERVER", QFile::encodeName(scheduler + QStringLiteral("/cups.sock")).constData(), 1);
        setenv("HOME", QFile::encodeName(home).constData(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }

    void TearDown() override
    {
        if (!scheduler.isEmpty())
            QProcess::execute(kScript, {QStringLiteral("stop"), scheduler});
        folder.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline QString scheduler;
    static inline QString home;
    static inline QString startOutput;
    static inline int exitCode = -1;
};

[[maybe_unused]] testing::Environment* const gCupsScheduler = testing::AddGlobalTestEnvironment(new CupsScheduler);

class CupsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (CupsScheduler::exitCode == 77)
            GTEST_SKIP() << "CUPS cannot be set up here: " << CupsScheduler::startOutput.toStdString();
        ASSERT_EQ(CupsScheduler::exitCode, 0) << CupsScheduler::startOutput.toStdString();
        QFile::remove(CupsScheduler::home + QStringLiteral("/.cups/lpoptions"));
    }

    static QString ServerDefault() { return QString::fromUtf8(cupsGetDefault2(CUPS_HTTP_DEFAULT)); }
    static QString PdfFolder() { return CupsScheduler::scheduler + QStringLiteral("/pdf"); }
};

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

TEST_F(CupsTest, DefaultHoldingPdfInAnyCaseIsLeftAlone)
{
    platform::CupsPrinterCatalog catalog;
    ASSERT_TRUE(catalog.SetDefaultPrinter(QStringLiteral("Beta-pdf")));
    const DefaultPrinterChoice choice = ChoosePdfDefaultPrinter(catalog);
    EXPECT_EQ(choice.result, DefaultPrinterChoice::Unchanged);
    EXPECT_EQ(catalog.DefaultPrinterName(), QStringLiteral("Beta-pdf"));
    EXPECT_EQ(ServerDefault(), QStringLiteral("Office"));
}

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
        CupsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_card.SetUp();
    }

    struct CardSet : sourcetest::CardSourceTest
    {
        void SetUp() override {}
        void TestBody() override {}
        using sourcetest::CardSourceTest::Open;
        using sourcetest::CardSourceTest::m_source;
    };
    CardSet m_card;
};

// Waits until the scheduler has no job left and returns the queue's PDF file (polling; the limit only ends a
// hung run, it is no timing assertion).
QString WaitForPdf(const QString& folder)
{
    QDeadlineTimer limit(20000);
    while (!limit.hasExpired()) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (active == 0 && !files.isEmpty())
            return folder + u'/' + files.first();
        QThread::msleep(200);
    }
    return {};
}

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
    parts.chooseSections = [](std::vector<int>& sections) {
        sections = {0, 1, 7, 11};
        return true;
    };
    parts.drawCharts = [](platform::DrawContext& dc, int, std::span<const platform::RECT> rects) {
        for (const platform::RECT& rect : rects)
            dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    };
    DailyReportPrint job(std::move(parts));
    const PrintOutcome outcome = RunPrintCommand(job, PrintCommand::PrintDirect, nullptr);
    QCoreApplication::instance()->setProperty(kSelectedPrinterProperty, QVariant());
    ASSERT_EQ(outcome, PrintOutcome::Printed);
    EXPECT_EQ(job.printerChoice().result, DefaultPrinterChoice::Changed);

    const QString pdf = WaitForPdf(PdfFolder());
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << PdfFolder().toStdString() << "\n"
                                << RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-l"), QStringLiteral("-o")}).toStdString()
                                << RunTool(QStringLiteral("tail"), {QStringLiteral("-30"), CupsScheduler::scheduler + QStringLiteral("/log/error_log")}).toStdString();
    const int planned = static_cast<int>(job.printPages().size());
    ASSERT_GE(planned, 4);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(planned))))
        << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 / %1").arg(planned))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 / %1").arg(planned)));
    EXPECT_TRUE(text.contains(ReportText(PrintHeaderKey(source))));
}

}  // namespace
