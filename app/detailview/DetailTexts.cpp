/*
 * Looks texts up with find, so a missing key yields an empty string without being added to the
 * map. The font face is the language's text, cut to 31 characters.
 */
#include "app/detailview/DetailTexts.h"

#include "app/globals/Globals.h"

namespace {

constexpr qsizetype kFaceNameLength = 31;

}  // namespace

QString LangText(const char* key)
{
    const auto found = gLanguageMap.find(key);
    return found == gLanguageMap.end() ? QString() : found->second;
}

QString LangLabel(const char* key)
{
    return LangText(key) + QLatin1Char(':');
}

platform::Font SystemFont(int height)
{
    platform::Font font;
    font.height = height;
    font.faceName = LangText("SystemFont").left(kFaceNameLength);
    return font;
}
