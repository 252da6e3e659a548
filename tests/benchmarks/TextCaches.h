#pragma once
// What the first paint of a new view starts from in a running program: fonts loaded by text drawn before, and
// none of the shaped labels or fonts of earlier views left in the drawing context's caches.
#include "platform/draw/QPainterContext.h"
#include "platform/draw/ThreadTextCaches.h"

#include <QImage>

namespace textcaches {

inline void DrawTextOnce()
{
    QImage image(64, 32, QImage::Format_RGB32);
    platform::QPainterContext dc(image, false);
    dc.TextOut(0, 0, QStringLiteral("Quillon"));
}

inline void Empty()
{
    platform::ThreadTextCaches& caches = platform::ThreadTextCaches::forThisThread();
    caches.shapes.clear();
    caches.fonts.clear();
}

}  // namespace textcaches
