// A test that runs its body as an ordinary user reports the body's outcome as its own: passed, failed, or skipped
// with the body's reason, both when ctest runs each case apart (a skip is told by the output) and when a program
// runs whole (a skip is told by the exit code the test main is given).
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>


namespace {

// What gtest's report says about one case.
struct CaseReport
{
    QString result;  // "completed" or "skipped"
    QString failure;
    QString skipReason;
};

CaseReport ReadCaseReport(const QString& xmlFile, const QString& caseName)
{
    QFile file(xmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    CaseReport report;
    bool inCase = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"testcase") {
            inCase = xml.attributes().value(QLatin1String("name")) == caseName;
            if (inCase)
                report.result = xml.attributes().value(QLatin1String("result")).toString();
        } else if (inCase && xml.isStartElement() && xml.name() == u"failure") {
            report.failure = xml.attributes().value(QLatin1String("message")).toString();
        } else if (inCase && xml.isStartElement() && xml.name() == u"skipped") {
            report.skipReason = xml.attributes().value(QLatin1String("message")).toString();
        } else if (xml.isEndElement() && xml.name() == u"testcase") {
            inCase = false;
        }
    }
    return report;
}

// The user id a sample's message names after "as user ", or -1 when it names none.
long UserNamedIn(const QString& message)
{
    static const QRegularExpression asUser(QStringLiteral("as user (\\d+)"));
    const QRegularExpressionMatch found = asUser.match(message);
    return found.hasMatch() ? found.captured(1).toLong() : -1;
}

struct SampleCase
{
    const char* name;
    bool wholeProgram;  // run as the sanitizer build runs a program: skips end with exit code 77
    int exitCode;
    const char* result;
    bool fails;
    const char* skipReason;  // part of the skip reason, or empty when the case is not skipped
};

const SampleCase kSampleCases[] = {
    {"Passes", false, 0, "completed", false, ""},
    {"Passes", true, 0, "completed", false, ""},
    {"Fails", false, 1, "completed", true, ""},
    {"Fails", true, 1, "completed", true, ""},
    {"Skips", false, 0, "skipped", false, "the sample skips as user "},
    {"Skips", true, 77, "skipped", false, "the sample skips as user "},
};

TEST(UnprivilegedRun, ReportsTheOutcomeOfTheBodyAsAnOrdinaryUser)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const SampleCase& sample : kSampleCases) {
        SCOPED_TRACE(std::string(sample.name) + (sample.wholeProgram ? " in a whole program" : " on its own"));
        const QString report = folder.filePath(QStringLiteral("report.xml"));
        QFile::remove(report);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUILLON_SKIP_RETURN_CODE"));
        if (sample.wholeProgram)
            environment.insert(QStringLiteral("QUILLON_SKIP_RETURN_CODE"), QStringLiteral("77"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLON_UNPRIVILEGED_SAMPLE),
                      {QStringLiteral("--gtest_filter=UnprivilegedSample.") + QLatin1String(sample.name),
                       QStringLiteral("--gtest_output=xml:") + report});
        ASSERT_TRUE(program.waitForFinished(120000));
        const std::string output = program.readAll().toStdString();

        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(program.exitCode(), sample.exitCode) << output;
        const CaseReport found = ReadCaseReport(report, QLatin1String(sample.name));
        EXPECT_EQ(found.result.toStdString(), sample.result) << output;
        EXPECT_EQ(!found.failure.isEmpty(), sample.fails) << found.failure.toStdString();
        // Whoever runs the test, the body ran as an ordinary user, never as root.
        if (*sample.skipReason) {
            EXPECT_TRUE(found.skipReason.contains(QLatin1String(sample.skipReason))) << found.skipReason.toStdString();
            EXPECT_GT(UserNamedIn(found.skipReason), 0) << found.skipReason.toStdString();
        } else {
            EXPECT_TRUE(found.skipReason.isEmpty()) << found.skipReason.toStdString();
        }
        if (sample.fails) {
            // Run by root, the report holds the parent's verdict; the body's own message is in the output.
            EXPECT_GT(UserNamedIn(QString::fromStdString(output)), 0) << output;
        }
    }
}

}  // namespace
