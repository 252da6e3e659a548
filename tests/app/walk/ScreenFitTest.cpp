// The running program's window on a screen of 1024 x 768 (the test program's screen): the least size is that of
// the whole window, its decorations included; what the user needs of every view lies on the screen inside the
// window, or comes there by the frame's own scroll bars: the day list's newest row as the view draws it and its
// scroll bar, the detail view's time bar and step buttons; a window brought back from maximised fits the screen;
// and every paint of a view covers every pixel of it, also after the window was made smaller and larger again.
#include "tests/app/walk/RunningProgram.h"

#include "CIDataIO.h"
#include "app/charts/scrollbar/ScrollBar.h"
#include "app/detailview/CDetail.h"
#include "app/detailview/DetailScales.h"
#include "app/globals/Globals.h"
#include "app/shell/FrameFit.h"
#include "app/views/daily/CCDiaily.h"
#include "platform/draw/RecordingContext.h"
#include "tests/support/WaitWithEvents.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

constexpr QSize kScreen(1024, 768);

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

class FrameOnTheScreen : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->isVisible(); }, std::chrono::seconds(60)));
        ASSERT_EQ(m_frame->screen()->availableGeometry(), QRect(QPoint(0, 0), kScreen));
        demo::DemoOptions options;
        options.nights = 40;
        OpenFromTheHomePage(QString::fromStdString(
            demo::DemoCardSet(options).write(std::filesystem::path(m_files.path().toStdString()), "DEMO").string()));
        ASSERT_EQ(m_frame->CurrentViewId(), VIEW_DAILY);
    }

    QScrollArea* ViewArea() const { return qobject_cast<QScrollArea*>(m_frame->centralWidget()); }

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
            const QSize inside = ViewArea() ? ViewArea()->viewport()->size() : m_frame->centralWidget()->size();
            return view->size() == inside.expandedTo(view->minimumSizeHint());
        };
        EXPECT_TRUE(testsupport::WaitWithEvents(laidOut, std::chrono::seconds(60)));
        view->grab();
    }

    // The part of the screen where the user sees the views: the frame's inside, as far as it lies on the screen.
    QRect SeenArea() const
    {
        QWidget* inside = ViewArea() ? ViewArea()->viewport() : m_frame->centralWidget();
        const QRect onScreen(inside->mapToGlobal(QPoint(0, 0)), inside->size());
        return onScreen & m_frame->screen()->availableGeometry();
    }

    // True when the rectangle `place` of `widget` lies where the user sees it, after the frame's own scroll bars,
    // where they are shown, have been moved as a user moves them to bring it in; the scroll bars are left there.
    bool SeenOnTheScreen(const QWidget* widget, const QRect& place) const
    {
        if (QScrollArea* area = ViewArea()) {
            const QRect inViewport(widget->mapTo(area->viewport(), place.topLeft()), place.size());
            const auto scrollToShow = [](QScrollBar* bar, int start, int end, int room) {
                if (!bar->isVisible())
                    return;
                if (end > room)
                    bar->setValue(bar->value() + std::min(end - room, start));
                else if (start < 0)
                    bar->setValue(bar->value() + start);
            };
            scrollToShow(area->verticalScrollBar(), inViewport.top(), inViewport.bottom() + 1,
                         area->viewport()->height());
            scrollToShow(area->horizontalScrollBar(), inViewport.left(), inViewport.right() + 1,
                         area->viewport()->width());
            QCoreApplication::processEvents();
        }
        return SeenArea().contains(QRect(widget->mapToGlobal(place.topLeft()), place.size()));
    }

    // The newest day's row of the day list as the view draws it: its date and the values beside it.
    std::optional<QRect> NewestRowAsDrawn(CCDiaily* daily) const
    {
        platform::RecordingContext dc(daily->width(), daily->height(), false,
                                      platform::RecordingContext::Metrics::Faces);
        daily->Paint(dc);
        const QString newest = gDataLastDay.toQDate().toString(Qt::ISODate);
        std::optional<QRect> row;
        for (const auto& text : dc.texts())
            if (text.text == newest && text.box.left() > 200)  // right of the left panel
                row = text.box;
        if (!row)
            return std::nullopt;
        for (const auto& text : dc.texts())
            if (text.box.left() > row->right() && text.box.top() < row->bottom() && text.box.bottom() > row->top())
                *row |= text.box;
        return row;
    }

    // Every pixel of the active view as one paint leaves it, the view's own controls included: a pixel that no
    // paint covers keeps the colour it had before.
    static QImage PaintedOver(QWidget* view, QRgb before)
    {
        QImage image(view->size(), QImage::Format_RGB32);
        image.fill(before);
        view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    void ExpectEveryPixelPainted(QWidget* view, const char* what) const
    {
        constexpr QRgb kUntouched = qRgb(1, 254, 3);
        const QImage image = PaintedOver(view, kUntouched);
        QRect untouched;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kUntouched)
                    untouched |= QRect(x, y, 1, 1);
        EXPECT_TRUE(untouched.isNull()) << what << ": pixels no paint covers within " << Describe(untouched)
                                        << " of " << Describe(view->rect());
    }

    void ExpectTheNewestRowSeen(CCDiaily* daily) const
    {
        ASSERT_GT(daily->VisibleRows(), 0);
        ASSERT_GT(gpData->GetDayCount(), daily->VisibleRows()) << "the list scrolls";
        ASSERT_EQ(gpData->GetTopDayIndex() + daily->VisibleRows(), gpData->GetDayCount())
            << "the list shows its newest day";
        const std::optional<QRect> row = NewestRowAsDrawn(daily);
        ASSERT_TRUE(row) << "the newest day's row is drawn";
        EXPECT_LE(row->bottom(), daily->height() - 1) << "the newest row inside the view";
        EXPECT_TRUE(SeenOnTheScreen(daily, *row))
            << "the newest row at " << Describe(QRect(daily->mapToGlobal(row->topLeft()), row->size()))
            << " seen in " << Describe(SeenArea());
        const QRect bar = daily->ListBar().geometry();
        EXPECT_TRUE(daily->ListBar().isVisible());
        EXPECT_TRUE(SeenOnTheScreen(daily, bar))
            << "the list's scroll bar and its down arrow at "
            << Describe(QRect(daily->mapToGlobal(bar.topLeft()), bar.size())) << " seen in " << Describe(SeenArea());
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

// Maximised and restored: the window system gives back the size the window had before it was maximised, for a
// window first shown maximised the inside it was made with, and the window comes back whole on the screen, the
// day list's newest row and scroll bar with it.
TEST_F(FrameOnTheScreen, RestoredAfterMaximisingTheWindowFitsTheScreen)
{
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return m_frame->isMaximized(); }, std::chrono::seconds(60)))
        << "the program shows its window maximised";
    m_frame->showNormal();
    ASSERT_TRUE(testsupport::WaitWithEvents([this] { return !m_frame->isMaximized(); }, std::chrono::seconds(60)));
    m_frame->resize(kMinFrameWidth, kMinFrameHeight);
    const QRect screen = m_frame->screen()->availableGeometry();
    const bool fits = testsupport::WaitWithEvents(
        [&] { return screen.contains(m_frame->frameGeometry()); }, std::chrono::seconds(10));
    EXPECT_TRUE(fits) << "the restored window at " << Describe(m_frame->frameGeometry()) << " on "
                      << Describe(screen);
    auto* daily = dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    ASSERT_NE(daily, nullptr);
    WaitLaidOut(daily);
    ExpectTheNewestRowSeen(daily);
}

// The window made smaller and larger again, as a user drags its edge: the day list's scroll bar moves with the
// width, and each paint of the view covers all of it, on the day list and on the bar charts with their own bar.
TEST_F(FrameOnTheScreen, EveryPaintAfterResizingCoversTheWholeView)
{
    auto* daily = dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    ASSERT_NE(daily, nullptr);
    m_frame->showNormal();
    const QSize large = m_frame->minimumSize() + QSize(160, 0);
    for (const QSize size : {large, m_frame->minimumSize(), large}) {
        m_frame->resize(size);
        WaitLaidOut(daily);
        ExpectEveryPixelPainted(daily, "day list");
    }
    const QPoint barCharts(130, 205);  // the left panel's second page entry
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, barCharts, daily->mapToGlobal(barCharts), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(daily, &event);
    }
    ASSERT_NE(gDailyPage, 0);
    m_frame->resize(m_frame->minimumSize());
    WaitLaidOut(daily);
    ExpectEveryPixelPainted(daily, "bar charts");
}

// The inside left by a title bar, and one smaller than the views' fixed places.
class ViewsInTheInside : public FrameOnTheScreen, public testing::WithParamInterface<int>
{
};

TEST_P(ViewsInTheInside, TheNewestRowTheTimeBarAndTheStepButtonsAreSeen)
{
    GiveTheViewsAHeightOf(GetParam());
    auto* daily = dynamic_cast<CCDiaily*>(m_frame->ActiveView());
    ASSERT_NE(daily, nullptr);
    WaitLaidOut(daily);
    ExpectTheNewestRowSeen(daily);

    // The newest night, double-clicked into the detail view, where the user sees it.
    const std::optional<QRect> newest = NewestRowAsDrawn(daily);
    ASSERT_TRUE(newest);
    const QPoint row(400, newest->center().y());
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
    const ScrollBar* timeBar = detail->TimeBar();
    ASSERT_NE(timeBar, nullptr);
    ASSERT_TRUE(timeBar->isVisible());
    EXPECT_LE(timeBar->geometry().bottom(), detail->height() - 1) << "the time bar inside the view";
    EXPECT_TRUE(SeenOnTheScreen(detail, timeBar->geometry()))
        << "the time bar at " << Describe(timeBar->geometry()) << " in " << detail->width() << "x"
        << detail->height();
    const QRect stepButtons(QPoint(kPlotLeft - 30, gFlowStripTop + 28), QPoint(kPlotLeft - 5, gFlowStripTop + 78));
    EXPECT_TRUE(SeenOnTheScreen(detail, stepButtons)) << "flow strip at " << gFlowStripTop;
    ExpectEveryPixelPainted(detail, "detail view");
}

INSTANTIATE_TEST_SUITE_P(Heights, ViewsInTheInside, testing::Values(640, 560),
                         [](const testing::TestParamInfo<int>& info) { return "Height" + std::to_string(info.param); });


// The frame's least size and its fitting, with the decorations a window system like openbox reports: borders 1,
// 1, 20 and 5 (left, right, top, bottom) around a window in its normal state, only a title bar of 19 around a
// maximised one. The offscreen platform frames every state alike, so the computation gets them given.
TEST(FrameFitWithDecorationsByState, TheWholeFrameLiesOnTheScreenAfterMaximisingAndRestoring)
{
    const QRect screen(QPoint(0, 0), kScreen);
    const QMargins normal(1, 20, 1, 5);
    const QMargins maximised(0, 19, 0, 0);
    const QSize normalLeast = kScreen - QSize(2, 25);
    const QRect maximisedInside(0, 19, 1024, 749);
    FrameFit fit(QSize(kMinFrameWidth, kMinFrameHeight));

    // Shown maximised at once, before the window system has framed it, then framed: the maximised frame is all
    // there is to go by, and the maximised inside is not below the least size.
    fit.Observe(false, QMargins());
    fit.Observe(false, maximised);
    EXPECT_EQ(fit.LeastInside(), QSize(1024, 749));

    // Restored, twice: the window system gives back an inside as large as the maximised one (the window does not
    // move nor change its size, so that is all the frame learns besides the new state and decorations).
    for (int round = 1; round <= 2; ++round) {
        fit.Observe(true, normal);
        EXPECT_EQ(fit.LeastInside(), normalLeast) << "round " << round;
        const QRect restored = fit.Fitted(maximisedInside, screen);
        EXPECT_EQ(restored.size(), normalLeast) << "round " << round;
        EXPECT_TRUE(screen.contains(restored.marginsAdded(normal)))
            << "round " << round << ": the restored frame at " << Describe(restored.marginsAdded(normal));

        // Maximised again: the least size stays that of the normal frame.
        fit.Observe(false, maximised);
        EXPECT_EQ(fit.LeastInside(), normalLeast) << "round " << round;
        EXPECT_EQ(fit.LeastInside().boundedTo(maximisedInside.size()), fit.LeastInside())
            << "the maximised inside holds the least size";
    }

    // A window that fits is left where the user put it.
    fit.Observe(true, normal);
    const QRect placed(QPoint(1, 20), normalLeast);
    EXPECT_EQ(fit.Fitted(placed, screen), placed);
}
}  // namespace
