// View switching: a new view at every switch, the old one hidden at once and destroyed once the events have run,
// and the home view ending the work on the open data.
#include "FakeSource.h"
#include "ShellFixture.h"

#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "app/shell/QuillonPlatformView.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QPointer>
#include <QTableWidget>

namespace {

// A CountingView updates these by reference, so they stay readable after the view itself is gone.
struct ViewCounts
{
    int built = 0;
    int destroyed = 0;
    int initialUpdates = 0;
};

class CountingView : public CView
{
public:
    CountingView(QWidget* frame, ViewCounts& counts) : CView(frame), m_counts(counts) { ++m_counts.built; }
    ~CountingView() override { ++m_counts.destroyed; }
    void OnInitialUpdate() override { ++m_counts.initialUpdates; }

private:
    ViewCounts& m_counts;
};

// A view id that no factory makes.
constexpr int kNoSuchView = 7;

class ViewSwitchTest : public ShellTest
{
protected:
    // Only the daily factory is replaced: each switch to VIEW_DAILY then builds a CountingView
    // counted in m_daily, while the other views are built as the frame normally builds them.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance({}));
        m_frame = m_app.MainFrame();
        m_frame->SetViewFactory(VIEW_DAILY, [this](QWidget* frame) { return new CountingView(frame, m_daily); });
    }

    // This is the same host name the start-up tests use to run without the plug-in host.
    CQuillonPlatformApp m_app{"libQuillonNoSuchHost.so"};
    CMainFrame* m_frame = nullptr;
    ViewCounts m_daily;
};

TEST_F(ViewSwitchTest, TheShownViewOrAViewThatDoesNotExistChangesNothing)
{
    CView* home = m_frame->ActiveView();
    // OnSwitchView returns 1 for the view already shown and 0 for an id no factory makes. In both
    // cases the active view stays as it is.
    EXPECT_EQ(m_frame->OnSwitchView(VIEW_HOME), 1);
    EXPECT_EQ(m_frame->OnSwitchView(kNoSuchView), 0);
    EXPECT_EQ(m_frame->ActiveView(), home);
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_HOME);
    EXPECT_EQ(m_daily.built, 0);
}

TEST_F(ViewSwitchTest, TheDetailViewIdMakesTheDetailView)
{
    // Sending the message returns 0 here, the same value a switch that took place returns from
    // OnSwitchView.
    EXPECT_EQ(platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DETAIL, 0), 0);
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DETAIL);
    EXPECT_NE(dynamic_cast<CDetail*>(m_frame->ActiveView()), nullptr);
}

TEST_F(ViewSwitchTest, EverySwitchBuildsANewViewAndDestroysTheOldOne)
{
    QPointer<CView> firstHome = m_frame->ActiveView();
    EXPECT_EQ(platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DAILY, 0), 0);
    // The old home view is hidden and unparented at once but only scheduled for deletion, so it
    // still exists until the deferred deletes run.
    ASSERT_FALSE(firstHome.isNull());
    EXPECT_FALSE(firstHome->isVisible());
    EXPECT_EQ(firstHome->parent(), nullptr);
    // The recent-file list must be moved off the old page before that page is deleted; otherwise
    // the list would be deleted with it.
    EXPECT_NE(gRecentFileList->parent(), firstHome.data()) << "the list outlives the page";
    // Running the deferred deletes now destroys the old view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstHome.isNull());
    EXPECT_EQ(m_daily.built, 1);
    EXPECT_EQ(m_daily.initialUpdates, 1);
    EXPECT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    EXPECT_EQ(qobject_cast<QScrollArea*>(m_frame->centralWidget())->widget(), m_frame->ActiveView());
    EXPECT_FALSE(gRecentFileList->isVisible());
    // A switch to the view already shown returns 1 and builds nothing.
    EXPECT_EQ(platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DAILY, 0), 1);
    EXPECT_EQ(m_daily.built, 1);

    SourceEvents events;
    gpData = new FakeSource(events);
    gRecentFiles.clear();
    // Entering home with a source open must end the work on it. FakeSource reports both the close
    // and the deletion into events.
    EXPECT_EQ(m_frame->OnSwitchView(VIEW_HOME), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_daily.destroyed, 1);
    EXPECT_NE(dynamic_cast<CQuillonPlatformView*>(m_frame->ActiveView()), nullptr);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(events.destroyed, 1);
    EXPECT_EQ(gpData, nullptr);
    EXPECT_TRUE(gRecentFileList->isVisible());
    // The list is put back into the new home view and shown there.
    EXPECT_EQ(gRecentFileList->parentWidget(), m_frame->ActiveView());

    QPointer<CView> secondHome = m_frame->ActiveView();
    // A home view is replaced at the next switch too, not kept for reuse.
    m_frame->OnSwitchView(VIEW_DAILY);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(secondHome.isNull());
    EXPECT_EQ(m_daily.built, 2);
}

TEST_F(ViewSwitchTest, EnteringHomeEmptiesTheTemporaryFileOfTheSettings)
{
    m_frame->OnSwitchView(VIEW_DAILY);
    // The stored row is changed behind the frame. Entering home must empty tempFile both in the
    // in-memory settings and in the database.
    StoreElsewhere("UPDATE velksystem SET tempFile = '/data/pending.usr';");
    m_frame->OnSwitchView(VIEW_HOME);
    EXPECT_TRUE(gSystemSettings.tempFile.isEmpty());
    EXPECT_EQ(QueryColumn(QStringLiteral("SELECT tempFile FROM velksystem")), QStringList{QString()});
}

}  // namespace
