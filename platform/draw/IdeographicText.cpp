/*
 * Detects text in the Han, Hangul, Hiragana or Katakana scripts, and for such text drops a font
 * heavier than normal to regular weight.
 */
#include "platform/draw/IdeographicText.h"

#include "platform/draw/GdiConstants.h"

#include <algorithm>

namespace platform {

bool HasIdeographs(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Script script = c.script();
        return script == QChar::Script_Han || script == QChar::Script_Hangul || script == QChar::Script_Hiragana ||
               script == QChar::Script_Katakana;
    });
}

Font FontForText(const Font& selected, const QString& text)
{
    // Any font at or below normal weight, or any text without such characters, keeps the selected
    // font as it is.
    if (selected.weight <= FW_NORMAL || !HasIdeographs(text))
        return selected;
    Font regular = selected;
    regular.weight = FW_NORMAL;
    return regular;
}

}  // namespace platform
