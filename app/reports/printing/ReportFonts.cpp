/*
 * Report fonts use the language text of "SystemFont", cut to 31 characters, with the given height
 * and weight 0.
 */
#include "app/reports/printing/ReportFonts.h"

#include "app/reports/ReportTexts.h"

QString ReportFontFace()
{
    return ReportText("SystemFont").left(31);
}

platform::Font ReportFont(int height)
{
    platform::Font font;
    font.height = height;
    font.weight = 0;
    font.faceName = ReportFontFace();
    return font;
}
