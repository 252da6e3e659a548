// The least face a text may take on paper, where it stays readable, and the least room between texts on a line.
#pragma once

#include "platform/draw/GdiObjects.h"

namespace platform {

class DrawContext;

// The least cell height, in the context's logical units, of `font`'s face whose em is 6 points on paper, the
// page's shorter side taken as an A4 sheet's (595 points) in either orientation; 0 on the screen.
int LeastPaperCellHeight(DrawContext& dc, const Font& font);

// The least room, in the context's logical units, between two texts on one line on paper: half a millimetre,
// the page measured as above; 0 on the screen.
int LeastPaperGap(DrawContext& dc);

} // namespace platform
