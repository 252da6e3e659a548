// The fonts and shaped texts of the drawing contexts, kept per thread (font engines belong to the thread that
// made them) from one paint to the next: charts and pages draw the same labels in the same fonts each time.
// The main thread's are emptied when the application goes away, before the fonts do.
#pragma once

#include "platform/draw/FontResolver.h"
#include "platform/draw/ShapedTextCache.h"

namespace platform {

struct ThreadTextCaches {
    FontResolver fonts;
    ShapedTextCache shapes;

    static ThreadTextCaches& forThisThread();
};

} // namespace platform
