// The chart's frame: a drop shadow, an outline with a tab on its top edge, and the title in the tab, in the
// title font the caller has selected.
#include "app/charts/graph/CGraph.h"

#include <array>

using namespace platform;

// Sizes everything from the width of "AA" in the current font, records the tab line in m_frameTop
// and the inner left edge in m_frameInnerLeft, and always returns 0. SaveDC and RestoreDC undo any
// remaining changes to the device context.
int CGraph::DrawFrame(DrawContext* dc, const RECT* rect, const QString& title)
{
    const int saved = dc->SaveDC();
    const SIZE titleSize = dc->GetTextExtent(title);
    const SIZE sample = dc->GetTextExtent(QStringLiteral("AA"));
    const int tw = titleSize.cx;
    const int th = titleSize.cy;
    const int aw = sample.cx;
    // Example: aw = 60 gives unit 2, a 4-pixel outline pen and d = 30.
    const int unit = aw / 30;
    const int tabLine = rect->top + int(sample.cy * 1.4);
    m_frameTop = tabLine;
    m_frameInnerLeft = rect->left + unit + 1;

    const Pen previousPen = dc->SelectObject(Pen::Null());
    const Brush previousBrush = dc->SelectObject(Brush::Solid(RGB(0x78, 0x78, 0x78)));
    // The shadow is two grey strips drawn with a null pen, aw/3 thick, one below the frame and one
    // on its right, each offset by 2aw/5.
    dc->Rectangle(rect->left + 2 * aw / 5, rect->bottom, rect->right + 2 * aw / 5, rect->bottom + aw / 3);
    dc->Rectangle(rect->right, rect->top + aw / 3, rect->right + 2 * aw / 5, rect->bottom + aw / 3);

    dc->SelectObject(Pen::Create(PS_SOLID, 2 * unit, RGB(0, 0, 0)));
    const int d = int(aw * 0.5);
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetTextAlign(TA_CENTER | TA_BOTTOM);
    // The tab's top edge runs from 2d to 3d + tw, so its middle is 5d/2 + tw/2, which centres the
    // title in the tab.
    dc->TextOut(rect->left + 5 * d / 2 + tw / 2, tabLine - th / 4, title);

    const int tabTop = tabLine - 3 * th / 2;
    // The outline runs along the tab line, slants up to tabTop, crosses the tab's width tw + d,
    // slants back down, and then goes around the rectangle to its starting point.
    const std::array<POINT, 9> outline{{{rect->left, tabLine},
                                        {rect->left + d, tabLine},
                                        {rect->left + 2 * d, tabTop},
                                        {rect->left + 3 * d + tw, tabTop},
                                        {rect->left + 4 * d + tw, tabLine},
                                        {rect->right, tabLine},
                                        {rect->right, rect->bottom},
                                        {rect->left, rect->bottom},
                                        {rect->left, tabLine}}};
    dc->Polyline(outline);

    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->RestoreDC(saved);
    return 0;
}
