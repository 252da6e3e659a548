// The daily view's page entries under the pointer in the running program's window on an X server of its own, the
// pointer moved by the X server as a user moves the mouse: the frame behind the entry under the pointer goes when
// the pointer leaves the view in one jump, onto the period box, the start-date box, the menu bar, the toolbar or
// the title bar above the window (a window manager's own window: for the program the pointer leaves its window).
#include "tests/app/walk/RunningProgram.h"
#include "tests/support/ThisTestAgain.h"
#include "tests/support/WaitWithEvents.h"
#include "tests/support/XServer.h"

#include "app/views/daily/CCDiaily.h"
#include "platform/draw/RecordingContext.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Larger than the window, which leaves room above it where a window manager puts the title bar.
constexpr QSize kHoverScreen(1280, 1024);
constexpr QPoint kBarChartsEntry(150, 210);  // the left panel's second page entry

class PageEntryHover : public RunningProgram
{
protected:
    void SetUp() override {}

    std::string RunOnTheXServer()
    {
        const testsupport::XServer server(kHoverScreen);
        if (!server.Failure().empty())
            return server.Failure();
        const QProcessEnvironment environment = server.ChildEnvironment();
        return RunThisTestAgain(environment);
    }

    // The pointer to a place of the screen in one jump, as the X server moves it for the mouse.
    static void MovePointerTo(QPoint global)
    {
        xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, int16_t(global.x()), int16_t(global.y()));
        xcb_flush(connection);
    }

    // Whether the view paints the white frame behind one of its page entries.
    static bool EntryFramed(CCDiaily& view)
    {
        platform::RecordingContext dc(view.width(), view.height(), false);
        view.Paint(dc);
        static const QRegularExpression frame(QStringLiteral("^RoundRect\\((\\d+),"));
        for (const QString& call : dc.calls(QStringLiteral("RoundRect"))) {
            const QRegularExpressionMatch match = frame.match(call);
            if (match.hasMatch() && match.captured(1).toInt() > 100 && match.captured(1).toInt() < 120)
                return true;
        }
        return false;
    }
};

TEST_F(PageEntryHover, TheEntrysFrameGoesWhenThePointerLeavesTheViewInOneJump)
{
    if (!qEnvironmentVariableIsSet(testsupport::kOnTheXServerVariable)) {
        ASSERT_TRUE(testsupport::XServer::Installed()) << "Xvfb is not installed (scripts/install-deps installs it)";
        const std::string run = RunOnTheXServer();
        EXPECT_TRUE(run.empty()) << "the program on the X server " << run << " (its output is above)";
        return;
    }
    RunningProgram::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path folder = m_files.filePath(QStringLiteral("card")).toStdString();
    std::filesystem::create_directories(folder);
    demo::DemoOptions options;
    options.nights = 31;
    OpenFromTheHomePage(QString::fromStdString(demo::DemoCardSet(options).write(folder, "DEMO").string()));
    auto* daily = dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return m_frame->isVisible() && daily->isVisible(); },
                                            std::chrono::seconds(60)));
    // The window a little down the screen, where a window manager leaves room for its title bar.
    m_frame->move(100, 100);
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return m_frame->geometry().top() > 10; }, std::chrono::seconds(60)))
        << "no room above the window";
    const QRect window = m_frame->geometry();

    QToolBar* toolbar = nullptr;
    for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
        if (bar->isVisible())
            toolbar = bar;
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(m_frame->menuWidget(), nullptr);
    const struct {
        const char* name;
        QWidget* widget;  // null: the title bar above the window
    } places[] = {{"the period box", daily->PeriodCombo()}, {"the start-date box", daily->StartPicker()},
                  {"the menu bar", m_frame->menuWidget()},   {"the toolbar", toolbar},
                  {"the title bar", nullptr}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        MovePointerTo(daily->mapToGlobal(kBarChartsEntry));
        ASSERT_TRUE(testsupport::WaitWithEvents([&] { return EntryFramed(*daily); }, std::chrono::seconds(60)))
            << "no frame behind the entry under the pointer";
        QWidget* const widget = place.widget;
        MovePointerTo(widget ? widget->mapToGlobal(widget->rect().center()) : QPoint(window.center().x(), window.top() - 8));
        // Once the window knows where the pointer went, the frame is gone.
        ASSERT_TRUE(testsupport::WaitWithEvents(
            [&] { return widget ? widget->underMouse() : !m_frame->underMouse(); }, std::chrono::seconds(60)))
            << "the pointer did not arrive";
        QCoreApplication::processEvents();
        EXPECT_FALSE(EntryFramed(*daily)) << "the frame stays after the pointer jumped onto " << place.name;
    }
}

}  // namespace
