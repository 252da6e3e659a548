#pragma once
// A private CUPS scheduler for a test program, started by scripts/test-cups-server: a plain queue "Office" (the
// server's default) and two PDF queues "Alpha-PDF" and "Beta-pdf" that write PDF files into the scheduler's
// folder. libcups reads CUPS_SERVER and HOME once per thread, so both are set, and read once, before any test
// runs and are kept for the whole program. The program defines QUILLON_SOURCE_DIR and links Cups::Cups.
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

namespace testsupport {

class CupsScheduler : public testing::Environment
{
public:
    static QString Script() { return QStringLiteral(QUILLON_SOURCE_DIR "/scripts/test-cups-server"); }

    void SetUp() override
    {
        folder = std::make_unique<QTemporaryDir>();
        // The scheduler's filters run as the unprivileged printing user, who must reach the spool below.
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString path = folder->path() + QStringLiteral("/cups");
        QProcess start;
        start.start(Script(), {QStringLiteral("start"), path});
        start.waitForFinished(120000);
        startOutput = QString::fromLocal8Bit(start.readAllStandardError());
        exitCode = start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
        // Whatever the start's outcome, the folder's scheduler is stopped at the end.
        scheduler = path;
        if (exitCode != 0)
            return;
        home = folder->path() + QStringLiteral("/home");
        QDir().mkpath(home);
        setenv("CUPS_SERVER", QFile::encodeName(scheduler + QStringLiteral("/cups.sock")).constData(), 1);
        setenv("HOME", QFile::encodeName(home).constData(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        // The first call fixes the server and the home folder for this thread, whatever HOME later becomes.
        cupsGetDefault2(CUPS_HTTP_DEFAULT);
    }

    void TearDown() override
    {
        if (!scheduler.isEmpty())
            QProcess::execute(Script(), {QStringLiteral("stop"), scheduler});
        folder.reset();
    }

    // Skips the test (77: no CUPS here) or fails it when the scheduler did not start.
    static void RequireRunning()
    {
        if (exitCode == 77)
            GTEST_SKIP() << "CUPS cannot be set up here: " << startOutput.toStdString();
        ASSERT_EQ(exitCode, 0) << startOutput.toStdString();
    }

    static QString PdfFolder() { return scheduler + QStringLiteral("/pdf"); }
    static QString UserOptionsFile() { return home + QStringLiteral("/.cups/lpoptions"); }

    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline QString scheduler;
    static inline QString home;
    static inline QString startOutput;
    static inline int exitCode = -1;
};

inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Waits until the scheduler has no job left and returns the queue's PDF file (polling; the limit only ends a
// hung run, it is no timing assertion).
inline QString WaitForPdf(const QString& folder)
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

// What the scheduler says about its jobs and the end of its error log, for a failure message.
inline std::string SchedulerReport()
{
    return (RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-l"),
                                               QStringLiteral("-o")}) +
            RunTool(QStringLiteral("tail"), {QStringLiteral("-30"), CupsScheduler::scheduler + QStringLiteral("/log/error_log")}))
        .toStdString();
}

inline QString PdfText(const QString& pdf)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

}  // namespace testsupport
