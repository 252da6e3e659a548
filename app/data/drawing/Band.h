#pragma once
// The rectangle a band, a curve or the flow strip is drawn in: left x, top, width and height.
namespace VelkData {

struct Band
{
    int x = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace VelkData
