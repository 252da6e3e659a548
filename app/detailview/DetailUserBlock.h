#pragma once
// The left panel of the detail view: five framed blocks, the patient's data and the day's indices.
namespace platform {
class DrawContext;
}
class CIDataIO;

void DrawUserBlock(platform::DrawContext& dc, CIDataIO& source, int clientHeight);
