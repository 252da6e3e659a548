// What the scroll bar's model needs of the window it lives in: timers, notifications to the owner,
// repainting, the pointer's position and the cursor. The widget provides it; tests drive a fake clock.
#pragma once

#include "platform/draw/GdiTypes.h"

class ScrollBarHost {
public:
    virtual ~ScrollBarHost() = default;
    // Starts (or restarts) timer `id` firing every `milliseconds`; kills it.
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // A step or drag: code SB_LINEUP/SB_LINELEFT, SB_LINEDOWN/SB_LINERIGHT or SB_THUMBTRACK; the position
    // comes with SB_THUMBTRACK only (0 otherwise).
    virtual void Notify(int code, int position) = 0;
    virtual void Repaint() = 0;
    // The pointer in client coordinates.
    virtual platform::POINT PointerPosition() const = 0;
    virtual void ShowArrowCursor() = 0;
};
