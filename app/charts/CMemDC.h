// An off-screen context for one painting: everything is drawn into a bitmap the size of `rect`, which is
// copied to the target in one block when the object goes away, so the picture does not flicker.
// The caller draws in the target's coordinates: the point (rect.left, rect.top) is the bitmap's first
// pixel, whatever the rectangle's corner. The bitmap starts white.
#pragma once

#include "platform/draw/ImageContext.h"

class CMemDC : public platform::ImageContext {
public:
    CMemDC(platform::DrawContext* target, const platform::RECT& rect);
    ~CMemDC() override;

private:
    platform::DrawContext* m_target;
    platform::RECT m_rect;
};
