#pragma once
// Language texts and the font of the detail view.
#include "platform/draw/GdiObjects.h"

#include <QString>

// The text of the language table under `key`; empty when the table lacks it (nothing is added).
QString LangText(const char* key);
// The text followed by ":".
QString LangLabel(const char* key);
// A font of the face the language names ("SystemFont", at most 31 characters).
platform::Font SystemFont(int height);
