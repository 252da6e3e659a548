#pragma once
// The left panel of the detail view: five framed blocks, the patient's data and the day's indices.
#include <QRect>
#include <QString>

#include <vector>

namespace platform {
class DrawContext;
}
class CIDataIO;

// A value cut short with an ellipsis to keep inside its frame: where it stands, and the whole text for a tip.
struct ElidedValue
{
    QRect box;
    QString text;
};

// The value column starts after the widest label, and a value that does not fit the frame after it is cut
// short with an ellipsis; those are returned.
std::vector<ElidedValue> DrawUserBlock(platform::DrawContext& dc, CIDataIO& source, int clientHeight);
