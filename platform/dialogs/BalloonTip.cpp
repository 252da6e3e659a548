#include "platform/dialogs/BalloonTip.h"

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

// The balloon window: hides itself when clicked.
class BalloonWindow : public QFrame
{
public:
    explicit BalloonWindow(QWidget* owner) : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint)
    {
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
        move(request.screenPoint.x(), request.screenPoint.y() - height() / 2);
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
