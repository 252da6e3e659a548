#pragma once
// The system's language as the numeric language id of the Windows tables (language and sub-language,
// e.g. 1033 English (United States), 3079 German (Austria)): the language files are chosen by it.
#include <cstdint>

class QLocale;

namespace platform {

// The id of the system locale's language and territory; 0 when the pair has no id here.
uint16_t systemLanguageId();
// The id of a given locale's language and territory; 0 when the pair has no id here.
uint16_t languageIdOf(const QLocale& locale);

}  // namespace platform
