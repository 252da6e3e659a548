// The running program's window on an X server of 1024 x 768, brought back from maximised by the window manager:
// the whole window, its decorations included, lies on the screen whatever order the window manager reports the
// new state, the size and the decorations of the normal state in. Here they come as openbox sends them where the
// program is quick to take each in: the new state, the size it had before (for a window first shown maximised
// the maximised inside, so nothing moves), and only then the decorations. The window manager's part is played by
// a stand-in that makes each report alone and waits until the program has taken it in.
#include "tests/app/walk/RunningProgram.h"
#include "tests/app/walk/WindowManagerStandIn.h"
#include "tests/support/ThisTestAgain.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

constexpr QSize kScreen(1024, 768);

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           "," + std::to_string(rect.y());
}

class RestoredByTheWindowManager : public RunningProgram
{
protected:
    void SetUp() override {}

    // The program's platform is chosen as it starts: the case runs again in a fresh process, on an X server of
    // its own whose window manager (the stand-in) says it reports the decorations. What went wrong, if anything.
    std::string RunOnTheXServer()
    {
        const testsupport::XServer server(kScreen);
        if (!server.Failure().empty())
            return server.Failure();
        const QProcessEnvironment environment = server.ChildEnvironment();
        QProcess xprop;
        xprop.setProcessEnvironment(environment);
        xprop.start(QStringLiteral("xprop"), WindowManagerStandIn::SupportedByTheWindowManager());
        if (!xprop.waitForFinished(60000) || xprop.exitStatus() != QProcess::NormalExit || xprop.exitCode() != 0)
            return "xprop did not name what the window manager reports: " + xprop.errorString().toStdString();
        return RunThisTestAgain(environment);
    }
};

TEST_F(RestoredByTheWindowManager, TheWholeWindowLiesOnTheScreenWhenTheDecorationsComeLast)
{
    if (!qEnvironmentVariableIsSet(testsupport::kOnTheXServerVariable)) {
        ASSERT_TRUE(testsupport::XServer::Installed() && !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            << "Xvfb or xprop is not installed (scripts/install-deps installs them)";
        const std::string run = RunOnTheXServer();
        EXPECT_TRUE(run.empty()) << "the program on the X server " << run << " (its output is above)";
        return;
    }
    RunningProgram::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const QRect screen(QPoint(0, 0), kScreen);
    ASSERT_EQ(m_frame->screen()->availableGeometry(), screen);
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->isVisible(); }, std::chrono::seconds(60)));

    // The program shows its window maximised; the window manager frames it with a title bar of 19 only.
    WindowManagerStandIn windowManager(static_cast<xcb_window_t>(m_frame->winId()));
    const QRect maximisedInside(0, 19, 1024, 749);
    windowManager.TellState(true);
    windowManager.TellDecorations(QMargins(0, 19, 0, 0));
    windowManager.Place(maximisedInside);
    ASSERT_TRUE(testsupport::WaitWithEvents(
        [&] { return m_frame->isMaximized() && m_frame->geometry() == maximisedInside; }, std::chrono::seconds(60)))
        << "the maximised window " << Describe(m_frame->geometry());

    // Brought back: the new state, the size the window had before, then the decorations of the normal state:
    // borders of 1, a title bar of 20 and a bottom edge of 5.
    windowManager.TellState(false);
    ASSERT_TRUE(
        testsupport::WaitWithEvents([&] { return !m_frame->isMaximized(); }, std::chrono::seconds(60)));
    const QMargins normal(1, 20, 1, 5);
    windowManager.TellDecorations(normal);
    QRect whole;
    const bool onTheScreen = testsupport::WaitWithEvents(
        [&] {
            whole = windowManager.Inside().marginsAdded(normal);
            return screen.contains(whole);
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(onTheScreen) << "the restored window, decorations included, " << Describe(whole) << " on a screen of "
                             << Describe(screen);
    EXPECT_EQ(m_frame->minimumSize(), kScreen - QSize(2, 25)) << "the least size with the normal decorations";
}

}  // namespace
