#include "platform/dialogs/BalloonTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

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
        move(ClearOfButtons(request.owner, QRect(request.screenPoint.x(), request.screenPoint.y() - height() / 2,
                                                 width(), height()))
                 .topLeft());
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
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
