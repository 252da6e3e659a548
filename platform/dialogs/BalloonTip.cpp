#include "platform/dialogs/BalloonTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

BalloonTipRecorder& BalloonTipRecorderSlot()
{
    static BalloonTipRecorder recorder;
    return recorder;
}

// Moves `balloon` (screen coordinates) to the right past every visible, enabled button of the owner's window
// that it would cover, so that the balloon never hides the button the user is about to press.
QRect ClearOfButtons(QWidget* owner, QRect balloon)
{
    if (!owner)
        return balloon;
    const QList<QAbstractButton*> buttons = owner->window()->findChildren<QAbstractButton*>();
    for (bool moved = true; moved;) {
        moved = false;
        for (const QAbstractButton* button : buttons) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (area.intersects(balloon)) {
                balloon.moveLeft(area.right() + 1);
                moved = true;
            }
        }
    }
    return balloon;
}

// A wrapped balloon is at least this wide where the screen leaves room for it, so that its lines stay readable.
constexpr int kLeastWrappedWidth = 240;

// The available area of the screen the balloon's point lies on (the owner's screen, or the first one, for a point
// off every screen).
QRect AvailableRoom(const QWidget* owner, QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen && owner)
        screen = owner->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// `balloon` moved the least that puts it inside `room` (its top left corner inside, where it is larger).
QRect MovedInside(QRect balloon, const QRect& room)
{
    balloon.moveLeft(std::max(room.left(), std::min(balloon.left(), room.right() + 1 - balloon.width())));
    balloon.moveTop(std::max(room.top(), std::min(balloon.top(), room.bottom() + 1 - balloon.height())));
    return balloon;
}

// The balloon window: hides itself when clicked.
class BalloonWindow : public QFrame
{
public:
    explicit BalloonWindow(QWidget* owner) : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("BalloonTip"));
        setFrameShape(QFrame::Box);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QHBoxLayout(this);
        m_icon = new QLabel(this);
        m_text = new QLabel(this);
        m_text->setTextFormat(Qt::PlainText);
        layout->addWidget(m_icon);
        layout->addWidget(m_text);
    }

    void fill(const BalloonTipRequest& request)
    {
        const QStyle::StandardPixmap pixmap = request.icon == BalloonIcon::Warning ? QStyle::SP_MessageBoxWarning
            : request.icon == BalloonIcon::Error                                 ? QStyle::SP_MessageBoxCritical
                                                                                 : QStyle::SP_MessageBoxInformation;
        m_icon->setPixmap(style()->standardIcon(pixmap).pixmap(16, 16));
        m_text->setText(request.text);
        adjustSize();
        QRect balloon = ClearOfButtons(request.owner, AroundPoint(request.screenPoint));
        const QRect room = AvailableRoom(request.owner, request.screenPoint);
        if (!room.isEmpty() && balloon.right() > room.right()) {
            const int rightOfPoint = room.right() + 1 - balloon.left();
            WrapTo(std::min(room.width(), std::max(rightOfPoint, kLeastWrappedWidth)));
            balloon = QRect(QPoint(balloon.left(), AroundPoint(request.screenPoint).top()), size());
        }
        move(room.isEmpty() ? balloon.topLeft() : MovedInside(balloon, room).topLeft());
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
    // The balloon's place at its size: its left edge at the point, the middle of its height level with it.
    QRect AroundPoint(QPoint point) const { return QRect(point.x(), point.y() - height() / 2, width(), height()); }

    // Wraps the text so that the whole balloon is `balloonWidth` wide at most, and takes the size that needs.
    void WrapTo(int balloonWidth)
    {
        const int around = width() - m_text->width();
        m_text->setWordWrap(true);
        m_text->setFixedWidth(std::max(1, std::min(m_text->width(), balloonWidth - around)));
        adjustSize();
    }

    QLabel* m_icon;
    QLabel* m_text;
};

QPointer<BalloonWindow>& ShowingBalloon()
{
    static QPointer<BalloonWindow> balloon;
    return balloon;
}

}  // namespace

void ShowBalloonTip(const BalloonTipRequest& request)
{
    if (BalloonTipRecorderSlot()) {
        BalloonTipRecorderSlot()(request);
        return;
    }
    HideBalloonTip();
    auto* balloon = new BalloonWindow(request.owner);
    balloon->fill(request);
    balloon->show();
    ShowingBalloon() = balloon;
}

void HideBalloonTip()
{
    if (ShowingBalloon())
        ShowingBalloon()->close();
    ShowingBalloon() = nullptr;
}

bool IsBalloonTipShowing()
{
    return ShowingBalloon() && ShowingBalloon()->isVisible();
}

ScopedBalloonTipRecorder::ScopedBalloonTipRecorder(BalloonTipRecorder recorder)
    : m_previous(std::exchange(BalloonTipRecorderSlot(), std::move(recorder)))
{
}

ScopedBalloonTipRecorder::~ScopedBalloonTipRecorder()
{
    BalloonTipRecorderSlot() = std::move(m_previous);
}

}  // namespace platform
