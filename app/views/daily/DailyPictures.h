#pragma once
// The daily view's small pictures, drawn in code: the compliant-days box (15 x 14), the page marker (20 x 20)
// and the home icon (25 x 25), each at its top-left corner.
#include "platform/draw/DrawContext.h"

void DrawCompliantBox(platform::DrawContext& dc, int x, int y, bool checked);
void DrawPageMarker(platform::DrawContext& dc, int x, int y);
void DrawHomeIcon(platform::DrawContext& dc, int x, int y);
