// The running program's window on a screen of 1024 x 768: the least size is that of the whole window, its
// decorations included, and every view lays out in the inside it gets: the day list's last row, the detail
// view's time bar and step buttons stay inside, and a view whose fixed places need more room scrolls in it.
#include "tests/app/walk/RunningProgram.h"

#include "CIDataIO.h"
#include "app/charts/scrollbar/ScrollBar.h"
#include "app/detailview/CDetail.h"
#include "app/detailview/DetailScales.h"
#include "app/globals/Globals.h"
#include "app/views/daily/CCDiaily.h"
#include "tests/support/WaitWithEvents.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

constexpr QSize kScreen(1024, 768);

class FrameOnTheScreen : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->isVisible(); }, std::chrono::seconds(60)));
        demo::DemoOptions options;
        options.nights = 40;
        OpenFromTheHomePage(QString::fromStdString(
            demo::DemoCardSet(options).write(std::filesystem::path(m_files.path().toStdString()), "DEMO").string()));
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    }

    // The inside the frame's views get, as a window manager's decorations on the screen leave it.
    void GiveTheViewsAHeightOf(int height)
    {
        QWidget* inside = m_frame->centralWidget();
        inside->setMaximumHeight(height);
        QCoreApplication::processEvents();
        ASSERT_TRUE(testsupport::WaitWithEvents([inside, height] { return inside->height() == height; },
                                                std::chrono::seconds(60)));
    }

    // Waits until the view has the size the frame's inside gives it, and has painted at that size.
    void WaitLaidOut(QWidget* view) const
    {
        const auto laidOut = [this, view] {
            auto* area = qobject_cast<QScrollArea*>(m_frame->centralWidget());
            const QSize inside = area ? area->viewport()->size() : m_frame->centralWidget()->size();
            return view->size() == inside.expandedTo(view->minimumSizeHint());
        };
        EXPECT_TRUE(testsupport::WaitWithEvents(laidOut, std::chrono::seconds(60)));
        view->grab();
    }

    // The view's rectangle `place` can be brought into the frame's inside, by scrolling where it scrolls.
    bool Reachable(const QRect& place) const
    {
        QSize reach = m_frame->centralWidget()->size();
        if (auto* area = qobject_cast<QScrollArea*>(m_frame->centralWidget()))
            reach = area->viewport()->size() +
                    QSize(area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
        return QRect(QPoint(0, 0), reach).contains(place);
    }

};

TEST_F(FrameOnTheScreen, TheLeastSizeIsThatOfTheWholeWindow)
{
    const QSize decorations = m_frame->frameGeometry().size() - m_frame->geometry().size();
    ASSERT_FALSE(decorations.isEmpty()) << "the window system frames the window";
    EXPECT_EQ(m_frame->minimumSize() + decorations, kScreen);
    m_frame->showNormal();
    m_frame->resize(m_frame->minimumSize());
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->frameGeometry().size() == kScreen; },
                                            std::chrono::seconds(60)))
        << m_frame->frameGeometry().width() << " x " << m_frame->frameGeometry().height();
}

// The inside left by a title bar, and one smaller than the views' fixed places.
class ViewsInTheInside : public FrameOnTheScreen, public testing::WithParamInterface<int>
{
};

TEST_P(ViewsInTheInside, TheLastRowTheTimeBarAndTheStepButtonsAreReachable)
{
    GiveTheViewsAHeightOf(GetParam());
    auto* daily = dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    ASSERT_NE(daily, nullptr);
    WaitLaidOut(daily);
    ASSERT_GT(daily->VisibleRows(), 0);
    ASSERT_GT(gpData->GetDayCount(), daily->VisibleRows()) << "the list scrolls to its newest day";
    const int listTop = 124;
    EXPECT_LE(listTop + 24 * daily->VisibleRows(), daily->height()) << "the last row inside the view";
    EXPECT_TRUE(Reachable(QRect(0, listTop, daily->width(), 24 * daily->VisibleRows())));
    EXPECT_TRUE(Reachable(daily->ListBar().geometry())) << "the list's scroll bar reaches the newest day";
    EXPECT_TRUE(Reachable(QRect(0, 0, 200, 620))) << "the left panel down to the serial number";

    // The newest night, double-clicked into the detail view.
    const QPoint row(400, listTop + 12);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, row, daily->mapToGlobal(row), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(daily, &event);
    }
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->CurrentViewId() == VIEW_DETAIL; },
                                            std::chrono::seconds(60)));
    auto* detail = dynamic_cast<CDetail*>(m_frame->ActiveView());
    ASSERT_NE(detail, nullptr);
    WaitLaidOut(detail);
    const ScrollBar* timeBar = nullptr;
    for (const ScrollBar* bar : detail->findChildren<ScrollBar*>())
        if (bar->isVisible() && bar->width() > bar->height())
            timeBar = bar;
    ASSERT_NE(timeBar, nullptr);
    EXPECT_LE(timeBar->geometry().bottom(), detail->height() - 1) << "the time bar inside the view";
    EXPECT_TRUE(Reachable(timeBar->geometry())) << timeBar->geometry().x() << "," << timeBar->geometry().y() << " "
                                                << timeBar->width() << "x" << timeBar->height() << " in "
                                                << detail->width() << "x" << detail->height();
    const QRect stepButtons(QPoint(kPlotLeft - 30, gFlowStripTop + 28), QPoint(kPlotLeft - 5, gFlowStripTop + 78));
    EXPECT_TRUE(Reachable(stepButtons)) << "flow strip at " << gFlowStripTop;
}

INSTANTIATE_TEST_SUITE_P(Heights, ViewsInTheInside, testing::Values(640, 560),
                         [](const testing::TestParamInfo<int>& info) { return "Height" + std::to_string(info.param); });

}  // namespace
