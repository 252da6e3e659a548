#pragma once
// The main window's least size and its place on the screen, from the decorations the window system puts around
// it. The least size is that of the whole window, decorations included, so that a screen of that size holds it;
// the decorations that count are those of the normal state: a window system may frame a maximised window
// otherwise (without borders, say), and the least size taken from that frame would be too large for the
// window once it is brought back. Until the window has been seen in its normal state, the decorations of its
// present state stand in.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class FrameFit
{
public:
    explicit FrameFit(QSize leastFrame) : m_leastFrame(leastFrame) {}

    // The decorations the window system reports now, with whether the window is in its normal state (neither
    // maximised, full screen nor minimised).
    void Observe(bool normalState, const QMargins& decorations);

    // The least size of the window's inside.
    QSize LeastInside() const;

    // The inside (screen coordinates) of a window in its normal state that is larger than the available
    // `room` of its screen allows, made no larger than the room leaves it, down to the least size, and moved the
    // least that puts the whole window in the room; an inside that fits is given back as it is.
    QRect Fitted(const QRect& inside, const QRect& room) const;

private:
    QMargins Decorations() const { return m_normal.value_or(m_latest); }

    QSize m_leastFrame;
    std::optional<QMargins> m_normal;
    QMargins m_latest;
};
