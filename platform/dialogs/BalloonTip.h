#pragma once
// A small balloon next to a control: an icon and a text in a frameless window at a screen point. One balloon
// shows at a time; it hides on a click, on HideBalloonTip, or when the next one shows. A balloon that would
// cover a button of the owner's window moves right past it. The balloon lies whole in the available area of
// the screen: a text too long for the room right of the point wraps, and the balloon moves in from an edge it
// would cross; where that brings it over a button, it takes the nearest place on the screen clear of the
// buttons. Tests record instead.
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class BalloonIcon { Information, Warning, Error };

struct BalloonTipRequest
{
    QWidget* owner = nullptr;
    QString text;
    BalloonIcon icon = BalloonIcon::Information;
    QPoint screenPoint;  // the balloon's left edge at the middle of its height (moved right past covered buttons,
                         // and in from the screen's edges)
};

using BalloonTipRecorder = std::function<void(const BalloonTipRequest&)>;

void ShowBalloonTip(const BalloonTipRequest& request);
void HideBalloonTip();
bool IsBalloonTipShowing();

// Hands every balloon to `recorder` instead of showing it, until the guard is destroyed (tests).
class ScopedBalloonTipRecorder
{
public:
    explicit ScopedBalloonTipRecorder(BalloonTipRecorder recorder);
    ~ScopedBalloonTipRecorder();
    ScopedBalloonTipRecorder(const ScopedBalloonTipRecorder&) = delete;
    ScopedBalloonTipRecorder& operator=(const ScopedBalloonTipRecorder&) = delete;

private:
    BalloonTipRecorder m_previous;
};

}  // namespace platform
