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
#include <optional>
#include <utility>

namespace platform {
namespace {

BalloonTipRecorder& BalloonTipRecorderSlot()
{
    static BalloonTipRecorder recorder;
    return recorder;
}

// The screen areas of the owner's window's visible, enabled buttons: what a balloon must not cover.
QList<QRect> ButtonAreas(const QWidget* owner)
{
    QList<QRect> areas;
    if (!owner)
        return areas;
    for (const QAbstractButton* button : owner->window()->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled())
            areas << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    return areas;
}

bool CoversAny(const QRect& balloon, const QList<QRect>& areas)
{
    return std::any_of(areas.begin(), areas.end(), [&balloon](const QRect& area) { return area.intersects(balloon); });
}

// Moves `balloon` (screen coordinates) to the right past every button area it would cover, so that the balloon
// never hides the button the user is about to press.
QRect ClearOfButtons(const QList<QRect>& areas, QRect balloon)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& area : areas) {
            if (area.intersects(balloon)) {
                balloon.moveLeft(area.right() + 1);
                moved = true;
            }
        }
    }
    return balloon;
}

// The place nearest to `balloon` that lies inside `room` and covers no button area; `balloon` itself where it
// covers none, or where no such place exists. The nearest place touches an edge of the room or of an area (or
// keeps the balloon's own left or top) in each direction, so those are the places to try.
QRect NearestPlaceClearOfButtons(const QList<QRect>& areas, const QRect& balloon, const QRect& room)
{
    if (!CoversAny(balloon, areas))
        return balloon;
    QList<int> lefts{balloon.left(), room.left(), room.right() + 1 - balloon.width()};
    QList<int> tops{balloon.top(), room.top(), room.bottom() + 1 - balloon.height()};
    for (const QRect& area : areas) {
        lefts << area.right() + 1 << area.left() - balloon.width();
        tops << area.bottom() + 1 << area.top() - balloon.height();
    }
    std::optional<QRect> nearest;
    for (const int left : lefts) {
        for (const int top : tops) {
            const QRect place(QPoint(left, top), balloon.size());
            if (!room.contains(place) || CoversAny(place, areas))
                continue;
            if (!nearest || (place.topLeft() - balloon.topLeft()).manhattanLength()
                                < (nearest->topLeft() - balloon.topLeft()).manhattanLength())
                nearest = place;
        }
    }
    return nearest.value_or(balloon);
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
        const QList<QRect> buttons = ButtonAreas(request.owner);
        QRect balloon = ClearOfButtons(buttons, AroundPoint(request.screenPoint));
        const QRect room = AvailableRoom(request.owner, request.screenPoint);
        if (!room.isEmpty() && balloon.right() > room.right()) {
            const int rightOfPoint = room.right() + 1 - balloon.left();
            WrapTo(std::min(room.width(), std::max(rightOfPoint, kLeastWrappedWidth)));
            balloon = QRect(QPoint(balloon.left(), AroundPoint(request.screenPoint).top()), size());
        }
        // Moved in from an edge, a balloon can come back over a button: it then takes the nearest free place.
        if (!room.isEmpty())
            balloon = NearestPlaceClearOfButtons(buttons, MovedInside(balloon, room), room);
        move(balloon.topLeft());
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
