#pragma once
// The fonts of the printed pages: the program's face (the language text of "SystemFont", cut to the 31
// characters a font record holds).
#include "platform/draw/GdiObjects.h"

#include <QString>

QString ReportFontFace();
// A font of cell height `height` in the program's face, every other field 0.
platform::Font ReportFont(int height);
