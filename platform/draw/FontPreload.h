// Fonts loaded ahead of their first drawing: a program calls PreloadFonts while it is idle, for the fonts a page
// it may show next draws with. The first paint of that page then finds each face loaded at its size, its
// shaping tables read and the glyphs of the sample made, instead of doing all of that while the user waits.
#pragma once

#include "platform/draw/GdiObjects.h"

#include <QString>

#include <span>

namespace platform {

// Draws `sample` once in each font (slanted fonts slanted) into a scratch image, on the calling thread: fonts
// and their glyphs belong to the thread that loads them, so a window's fonts are loaded on its thread.
void PreloadFonts(std::span<const Font> fonts, const QString& sample);

} // namespace platform
