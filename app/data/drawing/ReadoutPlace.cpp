/*
 * Places a readout at the larger of its usual x and just past the measured text before it, with a
 * 6-pixel gap after a time caption with "00:00" and a 3-pixel gap after a label.
 */
#include "app/data/drawing/ReadoutPlace.h"

#include "platform/draw/DrawContext.h"

#include <algorithm>

namespace VelkData {

namespace {

constexpr int kUsualReadoutOffset = 82;
constexpr int kGap = 6;

}  // namespace

int ReadoutAfterTime(platform::DrawContext* dc, int cx, const QString& timeCaption)
{
    return std::max(cx + kUsualReadoutOffset, cx + dc->GetTextExtent(timeCaption + QStringLiteral("00:00")).cx + kGap);
}

int ValueAfterLabel(platform::DrawContext* dc, int labelX, const QString& label, int usualX)
{
    return std::max(usualX, labelX + dc->GetTextExtent(label).cx + kGap / 2);
}

}  // namespace VelkData
