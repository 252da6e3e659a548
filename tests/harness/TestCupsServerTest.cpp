// The printing tests' private scheduler (scripts/test-cups-server) starts for an ordinary user, whose PATH holds no
// administrator's tools, and leaves no scheduler running once stopped or when a start fails. Its PDF queues print
// also where the checkout lies in a folder that the scheduler's own user cannot enter. A test program started where
// a scheduler offers printers and a default (as on most desktops) sees none of them.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kScript = QStringLiteral(QUILLON_SOURCE_DIR "/scripts/test-cups-server");
constexpr int kNoCupsHere = 77;

struct ScriptRun
{
    int exitCode = -1;
    QString output;
};

// Runs the script as an ordinary user's login would, with the default PATH.
ScriptRun RunScript(const QString& script, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(script, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The processes whose command line names the folder (the scheduler started there), one per line.
std::string ProcessesNaming(const QString& folder)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (pid.toInt() > 0 && commandLine.open(QIODevice::ReadOnly)) {
            const QByteArray line = commandLine.readAll().replace('\0', ' ');
            if (line.contains(QFile::encodeName(folder)))
                found << pid + QStringLiteral(": ") + QString::fromLocal8Bit(line);
        }
    }
    return found.join(u'\n').toStdString();
}

// Each test's folder; a scheduler a test leaves behind is stopped after it.
class TestCupsServer : public testing::Test
{
protected:
    void TearDown() override { RunScript(kScript, {QStringLiteral("stop"), folder}); }

    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("cups"));
};

TEST_F(TestCupsServer, StartsWithAnOrdinaryUsersPathAndStopsWhatItStarted)
{
    ASSERT_TRUE(home.isValid());
    // scripts/install-deps installs CUPS: a scheduler that cannot be set up fails here for root and user alike.
    const ScriptRun start = RunScript(kScript, {QStringLiteral("start"), folder});
    ASSERT_EQ(start.exitCode, 0) << start.output.toStdString();

    QProcess queues;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), folder + QStringLiteral("/cups.sock"));
    queues.setProcessEnvironment(environment);
    queues.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    ASSERT_TRUE(queues.waitForFinished(60000));
    EXPECT_EQ(QString::fromLocal8Bit(queues.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("Alpha-PDF"), QStringLiteral("Beta-pdf"), QStringLiteral("Office")}));

    EXPECT_EQ(RunScript(kScript, {QStringLiteral("stop"), folder}).exitCode, 0);
    EXPECT_EQ(ProcessesNaming(folder), "");
}

TEST_F(TestCupsServer, AStartThatFailsLeavesNoSchedulerRunning)
{
    // A copy of the script without the PDF backend beside it: the scheduler starts, and putting the PDF queues'
    // backend in place fails.
    ASSERT_TRUE(home.isValid());
    const QString script = home.filePath(QStringLiteral("test-cups-server"));
    ASSERT_TRUE(QFile::copy(kScript, script));
    const ScriptRun start = RunScript(script, {QStringLiteral("start"), folder});
    // The start got as far as the scheduler: it did not stop early for want of CUPS.
    ASSERT_NE(start.exitCode, kNoCupsHere) << start.output.toStdString();
    EXPECT_NE(start.exitCode, 0) << start.output.toStdString();
    EXPECT_EQ(ProcessesNaming(folder), "");
}

TEST_F(TestCupsServer, APdfQueuePrintsWhereTheCheckoutLiesInAFolderOnlyItsOwnerMayEnter)
{
    // The scripts of a checkout in a folder of mode 0700, as a clone into a folder made by mktemp -d; the
    // scheduler's own folder lies where every user may enter, as the printing tests have it.
    ASSERT_TRUE(home.isValid());
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    QTemporaryDir checkout;
    ASSERT_TRUE(checkout.isValid());
    ASSERT_TRUE(QFile::setPermissions(checkout.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString scripts = checkout.filePath(QStringLiteral("scripts"));
    ASSERT_TRUE(QDir().mkpath(scripts));
    for (const QString& name : {QStringLiteral("test-cups-server"), QStringLiteral("test-cups-pdf-backend")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLON_SOURCE_DIR "/scripts/") + name, scripts + u'/' + name));
    const ScriptRun start = RunScript(scripts + QStringLiteral("/test-cups-server"), {QStringLiteral("start"), folder});
    ASSERT_EQ(start.exitCode, 0) << start.output.toStdString();

    const QString page = home.filePath(QStringLiteral("page.ps"));
    QFile pageFile(page);
    ASSERT_TRUE(pageFile.open(QIODevice::WriteOnly));
    pageFile.write("%!PS\n/Helvetica findfont 24 scalefont setfont 72 720 moveto (Quillon) show showpage\n");
    pageFile.close();
    QProcess print;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), folder + QStringLiteral("/cups.sock"));
    print.setProcessEnvironment(environment);
    print.setProcessChannelMode(QProcess::MergedChannels);
    print.start(QStringLiteral("lp"), {QStringLiteral("-d"), QStringLiteral("Alpha-PDF"), page});
    ASSERT_TRUE(print.waitForFinished(60000));
    ASSERT_EQ(print.exitCode(), 0) << print.readAll().toStdString();

    // The limit only ends a run that hangs; it is no timing assertion.
    const QDir pdfs(folder + QStringLiteral("/pdf"));
    QDeadlineTimer limit(60000);
    while (pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty() && !limit.hasExpired())
        QThread::msleep(100);
    QFile errors(folder + QStringLiteral("/log/error_log"));
    errors.open(QIODevice::ReadOnly);
    EXPECT_EQ(pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1)
        << "the scheduler's log:\n" << errors.readAll().toStdString();
}

TEST_F(TestCupsServer, ATestProgramSeesNoPrinterOfTheMachine)
{
    ASSERT_TRUE(home.isValid());
    const ScriptRun start = RunScript(kScript, {QStringLiteral("start"), folder});
    ASSERT_EQ(start.exitCode, 0) << start.output.toStdString();
    // The machine as a desktop has it: a scheduler with printers and a default, named also by the variables
    // that choose a user's default.
    QProcessEnvironment machine = QProcessEnvironment::systemEnvironment();
    machine.insert(QStringLiteral("CUPS_SERVER"), folder + QStringLiteral("/cups.sock"));
    machine.insert(QStringLiteral("LPDEST"), QStringLiteral("Office"));
    machine.insert(QStringLiteral("PRINTER"), QStringLiteral("Office"));
    QProcess defaultPrinter;
    defaultPrinter.setProcessEnvironment(machine);
    defaultPrinter.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    ASSERT_TRUE(defaultPrinter.waitForFinished(60000));
    ASSERT_TRUE(QString::fromLocal8Bit(defaultPrinter.readAllStandardOutput()).contains(QStringLiteral("Office")));

    QProcess sample;
    sample.setProcessEnvironment(machine);
    sample.start(QStringLiteral(QUILLON_PRINTERS_SEEN_SAMPLE), QStringList());
    ASSERT_TRUE(sample.waitForFinished(60000));
    const QString seen = QString::fromLocal8Bit(sample.readAllStandardOutput());
    EXPECT_TRUE(seen.contains(QStringLiteral("printers: \n"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("default: \n"))) << seen.toStdString();
}

}  // namespace
