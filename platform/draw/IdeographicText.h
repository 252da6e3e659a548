// Texts in the ideographic scripts (Chinese, Japanese kana, Korean): an ideograph fills nearly its whole em and
// is drawn of many strokes, so it needs a larger least face than a Latin letter and a face without made-up bold.
#pragma once

#include "platform/draw/GdiObjects.h"

#include <QString>

namespace platform {

bool HasIdeographs(const QString& text);

// The font a text is written and measured in: the selected one, or where the text holds ideographs, the same at
// regular weight. The installed CJK face has no bold; the bold made up from it by thickening each stroke runs the
// strokes of an ideograph together at screen sizes.
Font FontForText(const Font& selected, const QString& text);

}  // namespace platform
