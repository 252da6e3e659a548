// Window and viewport origins and extents, and the transformation they give from logical units to
// device pixels: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
#pragma once

#include "platform/draw/GdiTypes.h"

#include <cmath>

namespace platform {

class Mapping {
public:
    POINT windowOrg;
    POINT viewportOrg;
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};

    // Recomputes the scale; scaled = false is the plain one-unit-one-pixel mapping (origins still apply).
    // An isotropic mapping shrinks the larger scale so that a unit is as long across as down.
    void update(bool scaled, bool isotropic)
    {
        if (!scaled || windowExt.cx == 0 || windowExt.cy == 0) {
            m_scaleX = m_scaleY = 1.0;
        } else {
            m_scaleX = double(viewportExt.cx) / windowExt.cx;
            m_scaleY = double(viewportExt.cy) / windowExt.cy;
            if (isotropic) {
                const double common = std::min(std::abs(m_scaleX), std::abs(m_scaleY));
                m_scaleX = std::copysign(common, m_scaleX);
                m_scaleY = std::copysign(common, m_scaleY);
            }
        }
        m_identity = m_scaleX == 1.0 && m_scaleY == 1.0 && windowOrg == POINT{} && viewportOrg == POINT{};
        m_unscaled = m_scaleX == 1.0 && m_scaleY == 1.0;
    }

    bool isIdentity() const { return m_identity; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    int toDeviceX(int x) const
    {
        if (m_unscaled)
            return x - windowOrg.x + viewportOrg.x;
        return int(std::lround((x - windowOrg.x) * m_scaleX)) + viewportOrg.x;
    }
    int toDeviceY(int y) const
    {
        if (m_unscaled)
            return y - windowOrg.y + viewportOrg.y;
        return int(std::lround((y - windowOrg.y) * m_scaleY)) + viewportOrg.y;
    }
    POINT toDevice(POINT p) const { return {toDeviceX(p.x), toDeviceY(p.y)}; }
    POINT toLogical(POINT p) const
    {
        return {int(std::lround((p.x - viewportOrg.x) / m_scaleX)) + windowOrg.x,
                int(std::lround((p.y - viewportOrg.y) / m_scaleY)) + windowOrg.y};
    }

private:
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    bool m_identity = true;
    bool m_unscaled = true;
};

} // namespace platform
