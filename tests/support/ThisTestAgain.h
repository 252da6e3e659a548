#pragma once
// The test case that runs now, run again in a fresh process of the test program (started anew, not forked from
// a process that already runs Qt and worker threads), with the environment given; for a case whose program ends
// its process, such as closing the main window.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

// What went wrong with the fresh run: nothing where it ran to its end and passed, within `endWithinMs`.
inline std::string RunThisTestAgain(const QProcessEnvironment& environment, int endWithinMs = 300000)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!run.waitForStarted(60000) || !run.waitForFinished(endWithinMs))
        return "did not start or end: " + run.errorString().toStdString();  // the process is killed as `run` goes
    if (run.exitStatus() != QProcess::NormalExit)
        return "crashed";
    return run.exitCode() == 0 ? std::string() : "ended with " + std::to_string(run.exitCode());
}
