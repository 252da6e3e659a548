#pragma once
// One channel strip: the view's scale and the data source's curve (the flow strip draws its own).
#include "app/detailview/DetailScales.h"

class CIDataIO;

struct StripPlace
{
    int plotWidth = 0;
    int top = 0;
    int height = 0;
    int pressureGridTop = 0;  // the pressure curve's grid argument
    int cursorMinute = 0;
    bool hasDetail = false;
};

void DrawChannelStrip(platform::DrawContext& dc, CIDataIO& source, int id, const ScaleStyle& style,
                      const StripPlace& place);
