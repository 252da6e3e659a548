// The least face a text may take on paper, where it stays readable.
#pragma once

#include "platform/draw/GdiObjects.h"

namespace platform {

class DrawContext;

// The least cell height, in the context's logical units, of `font`'s face whose em is 6 points on paper, the
// report pages laying their logical width across an A4 sheet (595 points); 0 on the screen.
int LeastPaperCellHeight(DrawContext& dc, const Font& font);

} // namespace platform
