#pragma once
// The display mode of the primary screen: its size from the window system, and a mode change where the
// X server offers one through XRandR. Elsewhere (Wayland, the offscreen platform) a change fails.
#include "DisplayMode.h"

#include <functional>

namespace platform {

using DisplayMode = ::DisplayMode;

inline constexpr int DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr int DISP_CHANGE_FAILED = -1;

DisplayMode CurrentDisplayMode();

// Switches the primary screen to the mode's size (and rate when given). DISP_CHANGE_SUCCESSFUL or a
// negative failure code.
int ChangeDisplayMode(const DisplayMode& mode);

using DisplayModeChanger = std::function<int(const DisplayMode&)>;

// A display of the given mode whose mode changes go to `changer`, in place of the real one until the
// guard is destroyed (tests). A successful change becomes the current mode.
class ScopedDisplayStandIn
{
public:
    ScopedDisplayStandIn(DisplayMode current, DisplayModeChanger changer);
    ~ScopedDisplayStandIn();
    ScopedDisplayStandIn(const ScopedDisplayStandIn&) = delete;
    ScopedDisplayStandIn& operator=(const ScopedDisplayStandIn&) = delete;
};

}  // namespace platform
