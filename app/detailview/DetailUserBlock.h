#pragma once
// The left panel of the detail view: five framed blocks, the patient's data and the day's indices.
#include "platform/draw/TextFit.h"

#include <vector>

namespace platform {
class DrawContext;
}
class CIDataIO;

// The value column starts after the widest label, and a value that does not fit the frame after it is cut
// short with an ellipsis; those are returned.
std::vector<platform::CutText> DrawUserBlock(platform::DrawContext& dc, CIDataIO& source, int clientHeight);
