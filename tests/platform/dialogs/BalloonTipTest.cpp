// The balloon tip window on the offscreen platform.
#include "platform/dialogs/BalloonTip.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QWidget* ShownBalloon()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::ToolTip)
            return window;
    return nullptr;
}

TEST(BalloonTip, ShowsOneBalloonAtThePointUntilClickedOrReplaced)
{
    QWidget owner;
    owner.show();
    platform::ShowBalloonTip({&owner, QStringLiteral("First"), platform::BalloonIcon::Warning, QPoint(300, 200)});
    ASSERT_TRUE(platform::IsBalloonTipShowing());
    QWidget* first = ShownBalloon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x(), 300);
    EXPECT_EQ(first->y() + first->height() / 2, 200);
    EXPECT_FALSE(first->findChildren<QLabel*>().isEmpty());

    platform::ShowBalloonTip({&owner, QStringLiteral("Second"), platform::BalloonIcon::Error, QPoint(10, 10)});
    QApplication::processEvents();
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        shown += window->isVisible() && window->windowType() == Qt::ToolTip;
    EXPECT_EQ(shown, 1);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ShownBalloon(), &press);
    QApplication::processEvents();
    EXPECT_FALSE(platform::IsBalloonTipShowing());
}

// A balloon that would cover a button of its owner's window moves right past it; hidden or disabled buttons
// are not in the way.
TEST(BalloonTip, MovesRightPastTheOwnersButtonsItWouldCover)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 200);
    auto* save = new QPushButton(QStringLiteral("Save"), &owner);
    save->setGeometry(60, 40, 80, 30);
    auto* disabled = new QPushButton(QStringLiteral("Off"), &owner);
    disabled->setGeometry(200, 90, 80, 30);
    disabled->setEnabled(false);
    owner.show();
    const QRect saveArea(save->mapToGlobal(QPoint(0, 0)), save->size());

    platform::ShowBalloonTip({&owner, QStringLiteral("Usually 587 or 25."), platform::BalloonIcon::Information,
                              owner.mapToGlobal(QPoint(50, 55))});
    QWidget* balloon = ShownBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->geometry().intersects(saveArea));
    EXPECT_EQ(balloon->x(), saveArea.right() + 1);
    EXPECT_EQ(balloon->y() + balloon->height() / 2, owner.mapToGlobal(QPoint(50, 55)).y());

    platform::ShowBalloonTip({&owner, QStringLiteral("Below"), platform::BalloonIcon::Information,
                              owner.mapToGlobal(QPoint(190, 105))});
    EXPECT_EQ(ShownBalloon()->x(), owner.mapToGlobal(QPoint(190, 105)).x());  // the disabled button is no obstacle
    platform::HideBalloonTip();
}

TEST(BalloonTip, ARecorderTakesTheBalloonInstead)
{
    std::vector<QString> texts;
    const platform::ScopedBalloonTipRecorder recorder(
        [&](const platform::BalloonTipRequest& request) { texts.push_back(request.text); });
    platform::ShowBalloonTip({nullptr, QStringLiteral("Recorded"), platform::BalloonIcon::Information, QPoint()});
    EXPECT_EQ(texts, std::vector<QString>{QStringLiteral("Recorded")});
    EXPECT_FALSE(platform::IsBalloonTipShowing());
}

}  // namespace
