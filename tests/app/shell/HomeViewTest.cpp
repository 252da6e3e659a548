// The home view on its own, inside a frame stand-in that records the requests it receives.
#include "FakeSource.h"
#include "ShellFixture.h"

#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "app/shell/QuillonPlatformView.h"
#include "platform/messaging/MessageTarget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolTip>

namespace {

// RequestSpy is the view's parent in place of the frame. It copies each WM_FRAME_REQUEST at once,
// because lParam points at a request the sender owns.
class RequestSpy : public QWidget, public platform::MessageTarget
{
public:
    RequestSpy() : platform::MessageTarget(this) { resize(1024, 768); }

    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t lParam) override
    {
        if (message == WM_FRAME_REQUEST)
            requests.push_back(*reinterpret_cast<_FrameRequest*>(lParam));
        // Every message returns 0, whether it was recorded or not.
        return 0;
    }

    std::vector<_FrameRequest> requests;
};

class HomeViewTest : public ShellTest
{
protected:
    // The view gets the spy's 1024x768 size, so the points used below land on the page's areas.
    CQuillonPlatformView* MakeView()
    {
        auto* view = new CQuillonPlatformView(&m_spy);
        view->setGeometry(0, 0, 1024, 768);
        return view;
    }
    // Moves carry no button and presses carry the left one. sendEvent delivers the event
    // synchronously, so its effect can be checked right after.
    static void Send(QWidget* view, QEvent::Type type, QPoint point)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    RequestSpy m_spy;
};

// Constructing the view is enough on its own: the open source is closed once and deleted once, and
// gpData becomes nullptr.
TEST_F(HomeViewTest, BuildingTheViewClosesAndDestroysTheOpenSource)
{
    SourceEvents events;
    gpData = new FakeSource(events);
    MakeView();
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.destroyed, 1);
    EXPECT_EQ(gpData, nullptr);
}

// new.usr, the later file, is listed first, so old.usr's time lands in row 1, column 1. The
// initial update sends six enable requests: the three setting commands disabled and the three
// device commands enabled.
TEST_F(HomeViewTest, InitialUpdateSetsTheMenuStatesAndListsTheFilesNewestFirst)
{
    gRecentFiles = {{QStringLiteral("/data/old.usr"), QStringLiteral("2020-01-01 10:00:00"), 1},
                    {QStringLiteral("/data/new.usr"), QStringLiteral("2020-02-01 10:00:00"), 2}};
    CQuillonPlatformView* view = MakeView();
    view->OnInitialUpdate();

    ASSERT_EQ(m_spy.requests.size(), 6u);
    const std::pair<const char*, int> expected[] = {{"SettingDevice", 0}, {"SettingWaveView", 0},
                                                    {"wavePrintSet", 0},  {"DeviceTime", 1},
                                                    {"Download", 1},      {"Time", 1}};
    for (size_t i = 0; i < 6; ++i) {
        const _FrameRequest& request = m_spy.requests[i];
        EXPECT_EQ(request.code, FRAME_REQ_ENABLE_COMMAND);
        EXPECT_EQ(request.name, expected[i].first);
        EXPECT_EQ(request.enable, expected[i].second);
        EXPECT_EQ(request.param1, 1);
        EXPECT_EQ(request.runNamed, 0);
        EXPECT_EQ(request.followUp, 0);
        EXPECT_TRUE(request.path.isEmpty());
        EXPECT_EQ(request.broker, nullptr);
    }

    ASSERT_EQ(gRecentFileList->rowCount(), 2);
    EXPECT_EQ(gRecentFileList->item(0, 0)->text(), QStringLiteral("/data/new.usr"));
    EXPECT_EQ(gRecentFileList->item(1, 1)->text(), QStringLiteral("2020-01-01 10:00:00"));
    EXPECT_EQ(gRecentFileList->parentWidget(), view);
    EXPECT_EQ(gRecentFileList->objectName(), QStringLiteral("7002"));
}

TEST_F(HomeViewTest, DoubleClickingARowAsksTheFrameToOpenThatFile)
{
    gRecentFiles = {{QStringLiteral("/data/a.usr"), QStringLiteral("2020-01-01 10:00:00"), 1},
                    {QStringLiteral("/data/b.usr"), QStringLiteral("2020-01-02 10:00:00"), 2}};
    CQuillonPlatformView* view = MakeView();
    view->OnInitialUpdate();
    // The six requests from the initial update are dropped so that only the double-click's request
    // is counted.
    m_spy.requests.clear();

    // Once the newest file is put first, row 1 holds a.usr, the older one.
    emit gRecentFileList->cellDoubleClicked(1, 1);
    ASSERT_EQ(m_spy.requests.size(), 1u);
    const _FrameRequest& request = m_spy.requests.front();
    EXPECT_EQ(request.code, FRAME_REQ_OPEN_FILE);
    EXPECT_EQ(request.path, QStringLiteral("/data/a.usr"));
    EXPECT_EQ(request.runNamed, 1);
    EXPECT_EQ(request.name, "OpenArchive");
    EXPECT_EQ(request.followUp, 1) << "an opened file goes on to the daily view";

    // A row of -1 asks nothing. After gRecentFiles is emptied the table still has its rows, yet
    // row 0 asks nothing, so the path comes from gRecentFiles and not from the table.
    emit gRecentFileList->cellDoubleClicked(-1, 0);
    gRecentFiles.clear();
    emit gRecentFileList->cellDoubleClicked(0, 0);
    EXPECT_EQ(m_spy.requests.size(), 1u) << "beside the rows or with no files nothing is asked";
}

TEST_F(HomeViewTest, ClicksSendTheAreasRequestWithItsItemName)
{
    CQuillonPlatformView* view = MakeView();
    Send(view, QEvent::MouseButtonPress, {500, 290});
    ASSERT_EQ(m_spy.requests.size(), 1u);
    const _FrameRequest& request = m_spy.requests.front();
    EXPECT_EQ(request.code, FRAME_REQ_DOWNLOAD);
    EXPECT_EQ(request.name, "Download");
    EXPECT_EQ(request.runNamed, 1);
    EXPECT_EQ(request.param2, 1);
    EXPECT_TRUE(request.path.isEmpty());
}

TEST_F(HomeViewTest, RestingOverAnAreaShowsItsTipAndLeavingHidesIt)
{
    gLanguageMap["DownloadDataTip"] = QStringLiteral("Read the device");
    CQuillonPlatformView* view = MakeView();
    // The spy is shown so the view is on screen when the tip appears.
    m_spy.show();

    Send(view, QEvent::MouseMove, {500, 290});
    // Moving into the area starts hover timer 3 and shows the pointing hand. The tip waits for
    // that timer, which the test fires by hand.
    EXPECT_TRUE(view->IsHoverTimerActive(3));
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    view->OnTimer(3);
    EXPECT_FALSE(view->IsHoverTimerActive(3));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Read the device"));

    // The point 20,600 lies outside every area, so the cursor returns to the arrow. The loop then
    // processes events for up to 30 seconds while waiting for the tip to hide.
    Send(view, QEvent::MouseMove, {20, 600});
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    QElapsedTimer guard;  // the tip fades out on its own timer
    guard.start();
    while (QToolTip::isVisible() && guard.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(QToolTip::isVisible());
    // None of the hover timers 0 to 3 is left running.
    for (int timer = 0; timer < 4; ++timer)
        EXPECT_FALSE(view->IsHoverTimerActive(timer));
}

}  // namespace
