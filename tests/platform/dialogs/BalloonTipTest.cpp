// The balloon tip window on the offscreen platform.
#include "platform/dialogs/BalloonTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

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

// Near an edge of the screen the balloon still lies whole in the available area, with its whole text: a text
// too long for the room right of the point wraps there (or, with too little room, over a wider balloon moved in),
// and a balloon at the bottom or the left moves in.
TEST(BalloonTip, LiesWholeOnTheScreenWithItsWholeText)
{
    QWidget owner;
    owner.show();
    const QRect room = owner.screen()->availableGeometry();
    const QString phone = QStringLiteral("Please enter a valid phone number (5 to 23 digits, brackets or hyphens).");
    struct Case
    {
        const char* where;
        QPoint point;
        QString text;
        bool keepsItsLeft;  // the balloon starts at the point
    };
    const std::vector<Case> cases = {
        {"right of the middle", QPoint(room.center().x() + 60, room.center().y()), phone, true},
        {"close to the right edge", QPoint(room.right() - 40, room.center().y()), phone, false},
        {"at the bottom", QPoint(room.left() + 20, room.bottom()), QStringLiteral("Usually 587 or 25."), true},
        {"left of the screen", QPoint(room.left() - 50, room.top() + 40), QStringLiteral("Usually 587 or 25."), false},
        {"longer than the screen is wide", QPoint(room.left() + 100, room.center().y()),
         QStringList(40, QStringLiteral("brackets or hyphens")).join(u' '), false},
    };
    for (const Case& test : cases) {
        platform::ShowBalloonTip({&owner, test.text, platform::BalloonIcon::Warning, test.point});
        QWidget* balloon = ShownBalloon();
        ASSERT_NE(balloon, nullptr) << test.where;
        EXPECT_TRUE(room.contains(balloon->frameGeometry())) << test.where;
        if (test.keepsItsLeft) {
            EXPECT_EQ(balloon->x(), test.point.x()) << test.where;
        }
        for (const QLabel* label : balloon->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            const QRect inside = label->contentsRect();
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(inside, label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            EXPECT_LE(needed.width(), inside.width()) << test.where;
            EXPECT_LE(needed.height(), inside.height()) << test.where;
        }
    }
    platform::HideBalloonTip();
}

// A balloon moved in from the screen's edge does not come back over the buttons it was moved past: with a button
// near the right edge (the form's lower right corner, a column of buttons at the edge), it lies whole on the
// screen and clear of every button of its form.
TEST(BalloonTip, MovedOntoTheScreenItStaysClearOfTheButtons)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QString phone = QStringLiteral("Please enter a valid phone number (5 to 23 digits, brackets or hyphens).");
    struct Case
    {
        const char* where;
        std::vector<QRect> buttons;  // in the form, which covers the screen's available area
        QPoint point;                // in the form
        QString text;
    };
    const int right = room.width();
    const int middle = room.height() / 2;
    const std::vector<Case> cases = {
        {"a button at the right edge", {QRect(right - 100, middle - 12, 90, 30)}, QPoint(right - 140, middle), phone},
        {"a short text before a button at the right edge", {QRect(right - 60, middle - 10, 55, 24)},
         QPoint(right - 80, middle), QStringLiteral("Usually 587 or 25.")},
        {"a column of buttons at the right edge",
         {QRect(right - 90, middle - 80, 80, 30), QRect(right - 90, middle - 40, 80, 30), QRect(right - 90, middle, 80, 30),
          QRect(right - 90, middle + 40, 80, 30)},
         QPoint(right - 120, middle + 10), phone},
        {"OK and Cancel in the lower right corner",
         {QRect(right - 180, room.height() - 40, 80, 30), QRect(right - 90, room.height() - 40, 80, 30)},
         QPoint(right - 200, room.height() - 25), phone},
    };
    for (const Case& test : cases) {
        QWidget form;
        form.setGeometry(room);
        std::vector<QPushButton*> buttons;
        for (const QRect& place : test.buttons) {
            auto* button = new QPushButton(QStringLiteral("OK"), &form);
            button->setGeometry(place);
            buttons.push_back(button);
        }
        form.show();
        platform::ShowBalloonTip({&form, test.text, platform::BalloonIcon::Warning, form.mapToGlobal(test.point)});
        QWidget* balloon = ShownBalloon();
        ASSERT_NE(balloon, nullptr) << test.where;
        const QRect place = balloon->frameGeometry();
        EXPECT_TRUE(room.contains(place)) << test.where;
        for (const QPushButton* button : buttons) {
            const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(place.intersects(area))
                << test.where << ": the balloon " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height() << " over the button at " << area.x() << "," << area.y();
        }
        platform::HideBalloonTip();
    }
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
